#pragma once

#include "audio/UISound.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"
#include "tween/UIAlphaTween.h"
#include "tween/UIPositionTween.h"

namespace nuko {

// The control of a story scene, on the sleeping character who dreams it: it
// shows the story, asks on the back key whether he should wake up, lets the
// story go on, wakes him at the end or on request, and takes the app back to
// the main screen when the wake-up animation says so.
class NukoInGameControl : public ComponentOf<NukoInGameControl> {
 public:
  // Positions in the node's UISound list.
  static constexpr int32_t kYuhuSound = 0;
  static constexpr int32_t kEehSound = 1;

  Ref<SceneNode> Text;
  Ref<SceneNode> Popup;
  Ref<SceneNode> StoryRoot;
  Ref<UIPositionTween> NukoTween;
  Ref<UIAlphaTween> NightBackground;
  Ref<UIAlphaTween> DayBackground;

  static void describe(ClassBuilder<NukoInGameControl>& b);

  void onFirstFrame() override;
  void onFrame() override;

  void StoryEnd();
  void StoryInterrupt();
  void AskWakeUp();
  void KeepSleeping();
  void WakeUp();
  void Yuhu();
  void Eeh();
  void GotoMain();

  bool returning() const { return returning_; }

 private:
  // Reached by name only, as a cue of the wake-up animations.
  void LoadMainScene();
  void startReturn();
  void bedtimeCheck();

  Ref<AnimationController> _animator;
  Ref<UISound> _sounds;
  // The way back has begun; a second request would load the main screen twice.
  bool returning_ = false;
  // The story has ended (finished or woken): it counts once, and bedtime
  // does not end it again.
  bool ended_ = false;
};

}  // namespace nuko
