#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"
#include "tween/UITween.h"

namespace nuko {

// Scales the node (local scale) from `From` to `To` and back, and alone in
// the family can be held and continued. Pause, Resume and Stop act on every
// tween of the node, also those of other components there.
class UIScaleTween : public ComponentOf<UIScaleTween, UITween> {
 public:
  static constexpr TweenCallbackNames kForward{
      "UIScaleTween_onstarttween", "UIScaleTween_onupdatetween", "UIScaleTween_oncompletedtween"};
  static constexpr TweenCallbackNames kBackward{"UIScaleTween_onstarttweenreverse",
                                                "UIScaleTween_onupdatetweenreverse",
                                                "UIScaleTween_oncompletedtweenreverse"};

  Vec3 From{1, 1, 1};
  Vec3 To{1, 1, 1};
  EaseType Ease = EaseType::Linear;
  SceneEvent<> OnStartReverse;
  SceneEvent<> OnCompletedReverse;

  static void describe(ClassBuilder<UIScaleTween>& b);

  // `reset` runs whatever the last request was.
  void PlayTween(bool reset);
  void ReverseTween();
  void ToggleTween();
  void SetFrom() { From = node().localScale(); }
  void SetTo() { To = node().localScale(); }
  void Pause();
  void Resume();
  // Ends every tween on the node; no flag changes.
  void Stop();
  // Clears the flags and shows From at once; a running tween goes on.
  void ResetPositions();
  bool IsPlaying() { return isPlaying; }

  void onActivated() override { ResetPositions(); }
  void onFirstFrame() override;
  void onAuthoringReset() override { From = To = node().localScale(); }

  void onStartTween() { OnStart.invoke(); }
  void onStartTweenReverse() { OnStartReverse.invoke(); }
  void onUpdateTween(Vec3 scale) { node().setLocalScale(scale); }
  void onUpdateTweenReverse(Vec3 scale) { node().setLocalScale(scale); }
  void onCompletedTween();
  void onCompletedTweenReverse();

 protected:
  void autoRun() override { PlayTween(false); }
  void requestForward() override { request(From, To, Ease, kForward); }
  void requestBackward() override { request(To, From, Ease, kBackward); }

 private:
  UiRect* rect_ = nullptr;
  bool isPlaying = false;
};

}  // namespace nuko
