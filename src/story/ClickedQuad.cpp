#include "story/ClickedQuad.h"

#include "platform/input/Collider.h"
#include "platform/scene/FieldCodec.h"

namespace nuko {

namespace {
}

void ClickedQuad::describe(ClassBuilder<ClickedQuad>& b) {
  b.kind("ClickedQuad");
  // Touches reach a node through its collider.
  b.needs<Collider>();
  b.field("clicked", &ClickedQuad::clicked);
}

}  // namespace nuko
