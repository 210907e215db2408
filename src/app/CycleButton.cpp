#include "app/CycleButton.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneNode.h"

namespace nuko {


void CycleButton::describe(ClassBuilder<CycleButton>& b) {
  b.kind("CycleButton");
  b.needs<ImageView>();
  b.field("CycleSprite", &CycleButton::CycleSprite);
  b.field("CurrentIndex", &CycleButton::CurrentIndex);
  b.field("OnCurrentChanged", &CycleButton::OnCurrentChanged);
  b.method<&CycleButton::Reset>("Reset");
  b.method<&CycleButton::CycleNextSprite>("CycleNextSprite");
  b.method<&CycleButton::CyclePreviousSprite>("CyclePreviousSprite");
}

void CycleButton::onFirstFrame() {
  ButtonImage = node().getComponent<ImageView>();
  Reset();
}

void CycleButton::Reset() {
  show();
}

void CycleButton::show() {
  auto count = static_cast<int32_t>(CycleSprite.size());
  if (!ButtonImage || CurrentIndex < 0 || CurrentIndex >= count) return;
  ButtonImage->setSprite(CycleSprite[static_cast<size_t>(CurrentIndex)]);
}

void CycleButton::CycleNextSprite() {
  // With no pictures there is nothing to step to (and no modulo by zero).
  if (CycleSprite.empty()) return;
  auto count = static_cast<int32_t>(CycleSprite.size());
  // An index authored out of range still lands inside the list.
  CurrentIndex = ((CurrentIndex + 1) % count + count) % count;
  show();
  OnCurrentChanged.invoke(CurrentIndex);
}

void CycleButton::CyclePreviousSprite() {
  if (CycleSprite.empty()) return;
  auto count = static_cast<int32_t>(CycleSprite.size());
  CurrentIndex = CurrentIndex - 1;
  if (CurrentIndex < 0) CurrentIndex = count - 1;
  // An index authored past the end steps back onto the last picture.
  if (CurrentIndex >= count) CurrentIndex = count - 1;
  show();
  OnCurrentChanged.invoke(CurrentIndex);
}

}  // namespace nuko
