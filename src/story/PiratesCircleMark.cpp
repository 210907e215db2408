/*
 * Places a mark on one of three items and shows it. The mark hides its own node on its first
 * frame; GotoAndPlay then copies the chosen item's anchored position to the mark's rectangle and
 * activates the node.
 */
#include "story/PiratesCircleMark.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

namespace {
}

void PiratesCircleMark::describe(ClassBuilder<PiratesCircleMark>& b) {
  b.kind("PiratesCircleMark");
  b.needs<UiRect>();
  b.field("isle", &PiratesCircleMark::isle).required();
  b.field("monster", &PiratesCircleMark::monster).required();
  b.field("ship", &PiratesCircleMark::ship).required();
  b.method<&PiratesCircleMark::GotoAndPlay>("GotoAndPlay");
}

void PiratesCircleMark::onFirstFrame() {
  rect_ = node().getComponent<UiRect>();
  node().setActive(false);
}

void PiratesCircleMark::GotoAndPlay(int32_t selection) {
  // A call before the first frame still finds the mark's own rectangle.
  if (!rect_) rect_ = node().getComponent<UiRect>();
  const Ref<UiRect>* item = selection == 0   ? &isle
                            : selection == 1 ? &monster
                            : selection == 2 ? &ship
                                             : nullptr;
  // Any other number, such as 3, gives a null item: the mark keeps its position but is still
  // shown.
  if (item) rect_->setAnchoredPosition((*item)->anchoredPosition());
  node().setActive(true);
}

}  // namespace nuko
