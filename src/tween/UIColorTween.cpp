/*
 * Applies colour runs to the node's graphic and registers the methods the engine calls back.
 * ToggleTween chooses a direction from Played and goes through the guarded PlayTween and
 * ReverseTween of the header. Updates from both directions arrive in the one onUpdateTween.
 */
#include "tween/UIColorTween.h"

#include "platform/scene/SceneNode.h"

namespace nuko {


void UIColorTween::describe(ClassBuilder<UIColorTween>& b) {
  b.kind("UIColorTween");
  b.needs<UiRect>();
  b.needs<UiGraphic>();
  describeShared(b);
  b.field("From", &UIColorTween::From);
  b.field("To", &UIColorTween::To);
  b.field("Ease", &UIColorTween::Ease);
  b.field("OnStartReverse", &UIColorTween::OnStartReverse);
  b.field("OnCompletedReverse", &UIColorTween::OnCompletedReverse);
  b.method<&UIColorTween::PlayTween>("PlayTween");
  b.method<&UIColorTween::ReverseTween>("ReverseTween");
  b.method<&UIColorTween::ToggleTween>("ToggleTween");
  b.method<&UIColorTween::onStartTween>(kForward.start);
  b.method<&UIColorTween::onUpdateTween>(kForward.update);
  b.method<&UIColorTween::onCompletedTween>(kForward.complete);
  // No update method is registered for the backward run: kBackward.update is the same string as
  // kForward.update, registered above.
  b.method<&UIColorTween::onStartTweenReverse>(kBackward.start);
  b.method<&UIColorTween::onCompletedTweenReverse>(kBackward.complete);
}

UiGraphic& UIColorTween::graphic() {
  if (!image) image = node().getComponent<UiGraphic>();
  return *image;
}

void UIColorTween::ToggleTween() {
  if (Played) {
    ReverseTween();
  } else {
    PlayTween();
  }
}

void UIColorTween::onFirstFrame() {
  graphic().setColor(From);
}

void UIColorTween::onAuthoringReset() {
  From = To = graphic().color();
}

void UIColorTween::onUpdateTween(Color value) {
  graphic().setColor(value);
}

}  // namespace nuko
