/*
 * Moves the node's UiRect as the engine reports progress, and can record its present place as
 * either end of the path. ToggleTween picks a direction from Played and uses the unforced calls of
 * the header; the run comes back through the callbacks registered in describe. The rect is looked
 * up at first use and kept for later calls.
 */
#include "tween/UIPositionTween.h"

#include "platform/scene/SceneNode.h"

namespace nuko {


void UIPositionTween::describe(ClassBuilder<UIPositionTween>& b) {
  b.kind("UIPositionTween");
  b.needs<UiRect>();
  describeShared(b);
  b.field("From", &UIPositionTween::From);
  b.field("To", &UIPositionTween::To);
  b.field("Ease", &UIPositionTween::Ease);
  b.field("OnReverseStart", &UIPositionTween::OnReverseStart);
  b.field("OnReverseCompleted", &UIPositionTween::OnReverseCompleted);
  b.method<&UIPositionTween::PlayTween>("PlayTween");
  b.method<&UIPositionTween::ReverseTween>("ReverseTween");
  b.method<&UIPositionTween::ToggleTween>("ToggleTween");
  b.method<&UIPositionTween::SetFrom>("SetFrom");
  b.method<&UIPositionTween::SetTo>("SetTo");
  b.method<&UIPositionTween::onStartTween>(kForward.start);
  b.method<&UIPositionTween::onUpdateTween>(kForward.update);
  b.method<&UIPositionTween::onCompletedTween>(kForward.complete);
  b.method<&UIPositionTween::onStartReverseTween>(kBackward.start);
  b.method<&UIPositionTween::onCompletedReverseTween>(kBackward.complete);
}

UiRect& UIPositionTween::rect() {
  if (!rect_) rect_ = node().getComponent<UiRect>();
  return *rect_;
}

void UIPositionTween::ToggleTween() {
  if (Played) {
    ReverseTween(false);
  } else {
    PlayTween(false);
  }
}

void UIPositionTween::SetFrom() {
  From = rect().anchoredPosition();
}

void UIPositionTween::SetTo() {
  To = rect().anchoredPosition();
}

void UIPositionTween::onFirstFrame() {
  rect().setAnchoredPosition(From);
}

void UIPositionTween::onAuthoringReset() {
  // With both ends at the present place, a fresh component has no distance to cover: at (10, 20),
  // From and To are both (10, 20).
  From = To = rect().anchoredPosition();
}

void UIPositionTween::onUpdateTween(Vec2 value) {
  rect().setAnchoredPosition(value);
}

}  // namespace nuko
