/*
 * Sets up a two-way slide whose directions differ only in swapped ends and in callback names. The
 * play methods pass through the base's guards, and the request methods supply the ends, curve and
 * names of a run. The engine's start and completion callbacks then raise the scene events of their
 * direction.
 */
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"
#include "tween/UITween.h"

namespace nuko {

// Slides the node's UiRect by its anchored position from `From` to `To` and
// back. Each direction runs only when the last request went the other way,
// unless forced.
class UIPositionTween : public ComponentOf<UIPositionTween, UITween> {
 public:
  static constexpr TweenCallbackNames kForward{"UIPositionTween_onstarttween",
                                               "UIPositionTween_onupdatetween",
                                               "UIPositionTween_oncompletedtween"};
  // The update name equals the one in kForward, since setting a position is the same either way;
  // start and completion have their own names so that each direction raises its own events.
  static constexpr TweenCallbackNames kBackward{"UIPositionTween_onstartreversetween",
                                                "UIPositionTween_onupdatetween",
                                                "UIPositionTween_oncompletedreversetween"};

  Vec2 From;
  Vec2 To;
  EaseType Ease = EaseType::Linear;
  SceneEvent<> OnReverseStart;
  SceneEvent<> OnReverseCompleted;

  static void describe(ClassBuilder<UIPositionTween>& b);

  void PlayTween(bool force) { playGuarded(force); }
  void ReverseTween(bool force) { reverseGuarded(force); }
  void ToggleTween();
  void SetFrom();
  void SetTo();

  void onFirstFrame() override;
  void onActivated() override { clearFlags(); }
  void onAuthoringReset() override;

  void onStartTween() { OnStart.invoke(); }
  void onStartReverseTween() { OnReverseStart.invoke(); }
  void onUpdateTween(Vec2 value);
  void onCompletedTween() { OnCompleted.invoke(); }
  void onCompletedReverseTween() { OnReverseCompleted.invoke(); }

 protected:
  void autoRun() override { PlayTween(false); }
  void requestForward() override { request(From, To, Ease, kForward); }
  // The run begins at To, wherever the rect stands: with From (0, 0) and To (100, 0) it goes from
  // (100, 0) to (0, 0).
  void requestBackward() override { request(To, From, Ease, kBackward); }

 private:
  UiRect& rect();
  UiRect* rect_ = nullptr;
};

}  // namespace nuko
