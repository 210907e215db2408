/*
 * Turns up to three shake settings into engine requests. The automatic start in onFrame or a
 * direct call leads to PlayTween, which calls shake for each active setting. The request names a
 * start and a completion method, through which the engine raises that setting's events.
 */
#include "tween/UIShakeTween.h"

#include "platform/scene/SceneNode.h"
#include "tween/TweenNames.h"
#include "tween/TweenRequest.h"
#include "tween/ValueTweenRequest.h"

namespace nuko {


void UIShakeTween::describe(ClassBuilder<UIShakeTween>& b) {
  b.kind("UIShakeTween");
  b.needs<UiRect>();
  b.field("AutoStart", &UIShakeTween::AutoStart);
  b.field("position", &UIShakeTween::position);
  b.field("rotation", &UIShakeTween::rotation);
  b.field("scale", &UIShakeTween::scale);
  b.method<&UIShakeTween::PlayTween>("PlayTween");
  b.method<&UIShakeTween::onStartPositionTween>("onStartPositionTween");
  b.method<&UIShakeTween::onCompletePositionTween>("onCompletePositionTween");
  b.method<&UIShakeTween::onStartRotationTween>("onStartRotationTween");
  b.method<&UIShakeTween::onCompleteRotationTween>("onCompleteRotationTween");
  b.method<&UIShakeTween::onStartScaleTween>("onStartScaleTween");
  b.method<&UIShakeTween::onCompleteScaleTween>("onCompleteScaleTween");
}

void UIShakeTween::onFrame() {
  if (!AutoStart || AutoLaunched) return;
  // Set before PlayTween, so the launch counts as done even if no setting is active. Until then
  // AutoStart is read each frame, so switching it on later still starts the shakes.
  AutoLaunched = true;
  PlayTween();
}

void UIShakeTween::PlayTween() {
  if (position.isActive) {
    // These names must match the ones registered in describe; both places spell them out, so a
    // rename has to touch both.
    shake(ShakeKind::Position, position, "onStartPositionTween", "onCompletePositionTween");
  }
  if (rotation.isActive) {
    shake(ShakeKind::Rotation, rotation, "onStartRotationTween", "onCompleteRotationTween");
  }
  if (scale.isActive) {
    shake(ShakeKind::Scale, scale, "onStartScaleTween", "onCompleteScaleTween");
  }
}

void UIShakeTween::shake(ShakeKind kind, const ShakeSettings& s, const char* onStart,
                         const char* onComplete) {
  TweenRequest r;
  r.set(TweenNames::amount, s.Ammount);
  r.set(TweenNames::delay, s.Delay).set(TweenNames::time, s.Duration);
  r.set(TweenNames::onStart, onStart).set(TweenNames::onStartTarget, node());
  r.set(TweenNames::onComplete, onComplete).set(TweenNames::onCompleteTarget, node());
  r.set(TweenNames::ignoreTimescale, s.IgnoreTimeScale);
  tweenEngineOf(node()).startShake(kind, node(), r);
}

}  // namespace nuko
