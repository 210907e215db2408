#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"
#include "tween/UITween.h"

namespace nuko {

// Carries the node from its home pose (taken once, at creation) onto the
// place and orientation of `Target` and back, at depth 0. The blend is
// clamped to 0..1, so curves that overshoot hold the node at an end instead
// of carrying it past; the target is read at every update, so the node
// follows a target that moves. Without a target a run raises its events and
// moves nothing.
class UITransformToObjectTween : public ComponentOf<UITransformToObjectTween, UITween> {
 public:
  static constexpr TweenCallbackNames kForward{"UITransformToObjectTween_onstarttween",
                                               "UITransformToObjectTween_onupdatetween",
                                               "UITransformToObjectTween_oncompletedtween"};
  static constexpr TweenCallbackNames kBackward{"UITransformToObjectTween_onstartreversetween",
                                                "UITransformToObjectTween_onupdatetween",
                                                "UITransformToObjectTween_oncompletedreversetween"};

  Ref<UiRect> Target;
  EaseType Ease = EaseType::Linear;
  SceneEvent<> OnReverseStart;
  SceneEvent<> OnReverseCompleted;

  static void describe(ClassBuilder<UITransformToObjectTween>& b);

  void PlayTween() { playGuarded(false); }
  void ReverseTween() { reverseGuarded(false); }
  void ToggleTween();

  void onCreated() override;
  void onActivated() override;

  void onStartTween() { OnStart.invoke(); }
  void onStartReverseTween() { OnReverseStart.invoke(); }
  void onUpdateTween(float value);
  void onCompletedTween() { OnCompleted.invoke(); }
  void onCompletedReverseTween() { OnReverseCompleted.invoke(); }

  Vec2 originalPosition() const { return OriginalPosition; }
  Quat originalRotation() const { return OriginalRotation; }

 protected:
  void autoRun() override { PlayTween(); }
  void requestForward() override { request(0.0f, 1.0f, Ease, kForward); }
  void requestBackward() override { request(1.0f, 0.0f, Ease, kBackward); }

 private:
  UiRect* rect_ = nullptr;
  Vec2 OriginalPosition;
  Quat OriginalRotation;
};

}  // namespace nuko
