/*
 * Carries a fade between the tween engine and the node's GroupAlpha. PlayTween and ReverseTween
 * hand over a run, and the engine answers through the callbacks registered in describe, where each
 * update writes the alpha. The first frame puts the group at From.
 */
#include "tween/UIAlphaTween.h"

#include "platform/scene/SceneNode.h"

namespace nuko {


void UIAlphaTween::describe(ClassBuilder<UIAlphaTween>& b) {
  b.kind("UIAlphaTween");
  b.needs<GroupAlpha>();
  describeShared(b);
  b.field("From", &UIAlphaTween::From);
  b.field("To", &UIAlphaTween::To);
  b.field("Ease", &UIAlphaTween::Ease);
  b.method<&UIAlphaTween::PlayTween>("PlayTween");
  b.method<&UIAlphaTween::ReverseTween>("ReverseTween");
  b.method<&UIAlphaTween::SetFrom>("SetFrom");
  b.method<&UIAlphaTween::SetTo>("SetTo");
  b.method<&UIAlphaTween::Stop>("Stop");
  // Registered through kCallbacks, the same names the requests carry, so the engine's lookups and
  // this table stay in step.
  b.method<&UIAlphaTween::onStartTween>(kCallbacks.start);
  b.method<&UIAlphaTween::onUpdateTween>(kCallbacks.update);
  b.method<&UIAlphaTween::onCompletedTween>(kCallbacks.complete);
}

GroupAlpha& UIAlphaTween::group() {
  if (!group_) group_ = node().getComponent<GroupAlpha>();
  return *group_;
}

void UIAlphaTween::PlayTween() {
  requestForward();
}

void UIAlphaTween::ReverseTween() {
  requestBackward();
}

void UIAlphaTween::SetFrom() {
  From = group().alpha();
}

void UIAlphaTween::SetTo() {
  To = group().alpha();
}

void UIAlphaTween::Stop() {
  tweenEngineOf(node()).stopTweens(node());
  AutoLaunched = false;
}

void UIAlphaTween::onFirstFrame() {
  group().setAlpha(From);
}

void UIAlphaTween::onActivated() {
  AutoLaunched = false;
}

void UIAlphaTween::onAuthoringReset() {
  // Both ends take the present alpha, so a fresh component fades nowhere until one end is changed:
  // at 0.8, From and To are both 0.8.
  From = To = group().alpha();
}

void UIAlphaTween::onStartTween() {
  OnStart.invoke();
}

void UIAlphaTween::onUpdateTween(float value) {
  group().setAlpha(value);
}

void UIAlphaTween::onCompletedTween() {
  OnCompleted.invoke();
}

}  // namespace nuko
