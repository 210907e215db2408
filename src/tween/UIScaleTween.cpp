/*
 * Scales the node through engine runs and keeps a second flag, isPlaying, beside the direction
 * flag Played. Played decides which direction an unforced call may take; isPlaying is what
 * IsPlaying reports, raised by the play and resume calls and dropped by Pause and by either
 * completion. Engine updates write the local scale, and each activation puts the node back to From
 * through ResetPositions.
 */
#include "tween/UIScaleTween.h"

#include "platform/scene/SceneNode.h"

namespace nuko {


void UIScaleTween::describe(ClassBuilder<UIScaleTween>& b) {
  b.kind("UIScaleTween");
  b.needs<UiRect>();
  describeShared(b);
  b.field("From", &UIScaleTween::From);
  b.field("To", &UIScaleTween::To);
  b.field("Ease", &UIScaleTween::Ease);
  b.field("OnStartReverse", &UIScaleTween::OnStartReverse);
  b.field("OnCompletedReverse", &UIScaleTween::OnCompletedReverse);
  b.method<&UIScaleTween::PlayTween>("PlayTween");
  b.method<&UIScaleTween::ReverseTween>("ReverseTween");
  b.method<&UIScaleTween::ToggleTween>("ToggleTween");
  b.method<&UIScaleTween::SetFrom>("SetFrom");
  b.method<&UIScaleTween::SetTo>("SetTo");
  b.method<&UIScaleTween::Pause>("Pause");
  b.method<&UIScaleTween::Resume>("Resume");
  b.method<&UIScaleTween::Stop>("Stop");
  b.method<&UIScaleTween::ResetPositions>("ResetPositions");
  b.method<&UIScaleTween::IsPlaying>("IsPlaying");
  b.method<&UIScaleTween::onStartTween>(kForward.start);
  b.method<&UIScaleTween::onUpdateTween>(kForward.update);
  b.method<&UIScaleTween::onCompletedTween>(kForward.complete);
  b.method<&UIScaleTween::onStartTweenReverse>(kBackward.start);
  // The backward run has an update name of its own here, so it needs its own registration.
  b.method<&UIScaleTween::onUpdateTweenReverse>(kBackward.update);
  b.method<&UIScaleTween::onCompletedTweenReverse>(kBackward.complete);
}

void UIScaleTween::PlayTween(bool reset) {
  // The check is made here, with the call below forced, so that isPlaying is raised only when a
  // request goes ahead.
  if (Played && !reset) return;
  playGuarded(true);
  isPlaying = true;
}

void UIScaleTween::ReverseTween() {
  // Without this check the forced call below would run from To back to From even if nothing had
  // been played forward.
  if (!Played) return;
  reverseGuarded(true);
  isPlaying = true;
}

void UIScaleTween::ToggleTween() {
  if (Played) {
    ReverseTween();
  } else {
    PlayTween(false);
  }
}

void UIScaleTween::Pause() {
  isPlaying = false;
  tweenEngineOf(node()).pauseTweens(node());
}

void UIScaleTween::Resume() {
  isPlaying = true;
  tweenEngineOf(node()).resumeTweens(node());
}

void UIScaleTween::Stop() {
  tweenEngineOf(node()).stopTweens(node());
}

void UIScaleTween::ResetPositions() {
  clearFlags();
  node().setLocalScale(From);
}

void UIScaleTween::onFirstFrame() {
  rect_ = node().getComponent<UiRect>();
  node().setLocalScale(From);
}

// The flag drops before the listeners run, so they read IsPlaying() false.
void UIScaleTween::onCompletedTween() {
  isPlaying = false;
  OnCompleted.invoke();
}

void UIScaleTween::onCompletedTweenReverse() {
  isPlaying = false;
  OnCompletedReverse.invoke();
}

}  // namespace nuko
