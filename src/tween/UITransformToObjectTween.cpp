/*
 * Registers and drives the move between the home pose and the target's pose. The engine sends a
 * fraction, 0 for home and 1 for the target, and a backward run is the same update fed from 1 down
 * to 0. Creation must come before activation, which puts the node back on the stored pose.
 */
#include "tween/UITransformToObjectTween.h"

#include <algorithm>

#include "platform/scene/SceneNode.h"

namespace nuko {


void UITransformToObjectTween::describe(ClassBuilder<UITransformToObjectTween>& b) {
  b.kind("UITransformToObjectTween");
  b.needs<UiRect>();
  describeShared(b);
  b.field("Target", &UITransformToObjectTween::Target);
  b.field("Ease", &UITransformToObjectTween::Ease);
  b.field("OnReverseStart", &UITransformToObjectTween::OnReverseStart);
  b.field("OnReverseCompleted", &UITransformToObjectTween::OnReverseCompleted);
  b.method<&UITransformToObjectTween::PlayTween>("PlayTween");
  b.method<&UITransformToObjectTween::ReverseTween>("ReverseTween");
  b.method<&UITransformToObjectTween::ToggleTween>("ToggleTween");
  b.method<&UITransformToObjectTween::onStartTween>(kForward.start);
  b.method<&UITransformToObjectTween::onUpdateTween>(kForward.update);
  b.method<&UITransformToObjectTween::onCompletedTween>(kForward.complete);
  b.method<&UITransformToObjectTween::onStartReverseTween>(kBackward.start);
  b.method<&UITransformToObjectTween::onCompletedReverseTween>(kBackward.complete);
}

void UITransformToObjectTween::ToggleTween() {
  if (Played) {
    ReverseTween();
  } else {
    PlayTween();
  }
}

void UITransformToObjectTween::onCreated() {
  rect_ = node().getComponent<UiRect>();
  Vec3 p = node().position();
  OriginalPosition = {p.x, p.y};
  OriginalRotation = node().rotation();
}

// Clearing the flags re-arms the automatic run and makes the next toggle go forward, so the node
// has to stand at home again to match.
void UITransformToObjectTween::onActivated() {
  clearFlags();
  node().setPosition({OriginalPosition.x, OriginalPosition.y, 0});
  node().setRotation(OriginalRotation);
}

void UITransformToObjectTween::onUpdateTween(float value) {
  UiRect* target = Target.get();
  if (!target) return;
  const float t = std::clamp(value, 0.0f, 1.0f);
  const Vec3 to = target->node().position();
  const Quat toRotation = target->node().rotation();
  // Written as a weighted sum so that both ends are met exactly.
  const Vec2 home = OriginalPosition;
  // With home x 100, target x 300 and t 0.25, x is 75 + 75 = 150.
  node().setPosition({home.x * (1 - t) + to.x * t, home.y * (1 - t) + to.y * t, 0});
  // At the ends the stored rotations are set as they are, without nlerp's rounding.
  node().setRotation(t >= 1   ? toRotation
                     : t <= 0 ? OriginalRotation
                              : nlerp(OriginalRotation, toRotation, t));
}

}  // namespace nuko
