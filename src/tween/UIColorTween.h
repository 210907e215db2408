#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"
#include "tween/UITween.h"

namespace nuko {

// Tints the node's colour widget (an image, raw image or text) from `From` to
// `To` and back; PlayTween and ReverseTween each run only when the last
// request went the other way.
class UIColorTween : public ComponentOf<UIColorTween, UITween> {
 public:
  static constexpr TweenCallbackNames kForward{
      "UIColorTween_onstarttween", "UIColorTween_onupdatetween", "UIColorTween_oncompletedtween"};
  static constexpr TweenCallbackNames kBackward{"UIColorTween_onstarttweenreverse",
                                                "UIColorTween_onupdatetween",
                                                "UIColorTween_oncompletedtweenreverse"};

  Color From;
  Color To;
  EaseType Ease = EaseType::Linear;
  SceneEvent<> OnStartReverse;
  SceneEvent<> OnCompletedReverse;

  static void describe(ClassBuilder<UIColorTween>& b);

  void PlayTween() { playGuarded(false); }
  void ReverseTween() { reverseGuarded(false); }
  void ToggleTween();

  void onFirstFrame() override;
  void onActivated() override { clearFlags(); }
  void onAuthoringReset() override;

  void onStartTween() { OnStart.invoke(); }
  void onStartTweenReverse() { OnStartReverse.invoke(); }
  void onUpdateTween(Color value);
  void onCompletedTween() { OnCompleted.invoke(); }
  void onCompletedTweenReverse() { OnCompletedReverse.invoke(); }

 protected:
  void autoRun() override { PlayTween(); }
  void requestForward() override { request(From, To, Ease, kForward); }
  void requestBackward() override { request(To, From, Ease, kBackward); }

 private:
  UiGraphic& graphic();
  UiGraphic* image = nullptr;
};

}  // namespace nuko
