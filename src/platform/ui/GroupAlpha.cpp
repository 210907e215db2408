#include "platform/ui/GroupAlpha.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {

const bool kGroupAlphaRegistered = registerKind<GroupAlpha>();

void GroupAlpha::describe(ClassBuilder<GroupAlpha>& b) {
  b.kind("GroupAlpha");
  b.field("alpha", &GroupAlpha::alpha_);
  b.field("interactable", &GroupAlpha::interactable_);
  b.method<&GroupAlpha::setAlpha>("setAlpha");
}

void GroupAlpha::setAlpha(float a) {
  float next = std::isnan(a) ? 0.0f : clamp01(a);
  if (next == alpha_) return;
  alpha_ = next;
  if (alpha_ == 0 || alpha_ == 1) traceWidget(*this, "alpha", {{"alpha", alpha_}});
}

}  // namespace nuko
