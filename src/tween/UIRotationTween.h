#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"
#include "tween/UITween.h"

namespace nuko {

// Turns the node through Euler angles in degrees (z, then x, then y about the
// parent's axes; see Quat::fromEuler), each angle tweened on its own, so
// (0, 0, 0) to (0, 0, 360) is one full turn about z. Its flags last its whole
// life: the automatic run happens once, and a toggle after a deactivation
// goes on from the recorded direction.
class UIRotationTween : public ComponentOf<UIRotationTween, UITween> {
 public:
  static constexpr TweenCallbackNames kForward{"UIRotationTween_onstarttween",
                                               "UIRotationTween_onupdatetween",
                                               "UIRotationTween_oncompletedtween"};
  static constexpr TweenCallbackNames kBackward{"UIRotationTween_onstartreversetween",
                                                "UIRotationTween_onupdatetween",
                                                "UIRotationTween_oncompletedreversetween"};

  Vec3 From;
  Vec3 To;
  EaseType Ease = EaseType::Linear;
  SceneEvent<> OnStartReverse;
  SceneEvent<> OnCompletedReverse;

  static void describe(ClassBuilder<UIRotationTween>& b);

  void PlayTween(bool force) { playGuarded(force); }
  void ReverseTween() { reverseGuarded(false); }
  void ToggleTween();
  void SetFrom() { From = node().eulerAngles(); }
  void SetTo() { To = node().eulerAngles(); }
  // Ends every tween on the node; the flags stay.
  void stop();

  void onFirstFrame() override;
  void onAuthoringReset() override { From = To = node().eulerAngles(); }

  void onStartTween() { OnStart.invoke(); }
  void onStartReverseTween() { OnStartReverse.invoke(); }
  void onUpdateTween(Vec3 angles) { node().setEulerAngles(angles); }
  void onCompletedTween() { OnCompleted.invoke(); }
  void onCompletedReverseTween() { OnCompletedReverse.invoke(); }

 protected:
  void autoRun() override { PlayTween(false); }
  void requestForward() override { request(From, To, Ease, kForward); }
  void requestBackward() override { request(To, From, Ease, kBackward); }

 private:
  UiRect* rect_ = nullptr;
};

}  // namespace nuko
