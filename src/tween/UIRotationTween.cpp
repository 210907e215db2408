/*
 * Registers the rotation tween with the scene and holds its toggle, stop and first-frame steps.
 * ToggleTween turns Played into a forward or backward call, and the engine answers through the
 * callback names in describe. The angles are set on the node itself, not through the UiRect.
 */
#include "tween/UIRotationTween.h"

#include "platform/scene/SceneNode.h"

namespace nuko {


void UIRotationTween::describe(ClassBuilder<UIRotationTween>& b) {
  b.kind("UIRotationTween");
  b.needs<UiRect>();
  describeShared(b);
  b.field("From", &UIRotationTween::From);
  b.field("To", &UIRotationTween::To);
  b.field("Ease", &UIRotationTween::Ease);
  b.field("OnStartReverse", &UIRotationTween::OnStartReverse);
  b.field("OnCompletedReverse", &UIRotationTween::OnCompletedReverse);
  b.method<&UIRotationTween::PlayTween>("PlayTween");
  b.method<&UIRotationTween::ReverseTween>("ReverseTween");
  b.method<&UIRotationTween::ToggleTween>("ToggleTween");
  b.method<&UIRotationTween::SetFrom>("SetFrom");
  b.method<&UIRotationTween::SetTo>("SetTo");
  b.method<&UIRotationTween::stop>("stop");
  b.method<&UIRotationTween::onStartTween>(kForward.start);
  // Serves both directions, as kBackward.update is the same name.
  b.method<&UIRotationTween::onUpdateTween>(kForward.update);
  b.method<&UIRotationTween::onCompletedTween>(kForward.complete);
  b.method<&UIRotationTween::onStartReverseTween>(kBackward.start);
  b.method<&UIRotationTween::onCompletedReverseTween>(kBackward.complete);
}

void UIRotationTween::ToggleTween() {
  if (Played) {
    ReverseTween();
  } else {
    PlayTween(false);
  }
}

void UIRotationTween::stop() {
  tweenEngineOf(node()).stopTweens(node());
}

void UIRotationTween::onFirstFrame() {
  rect_ = node().getComponent<UiRect>();
  // Replaces whatever rotation the node had, so it stands at From until something turns it.
  node().setEulerAngles(From);
}

}  // namespace nuko
