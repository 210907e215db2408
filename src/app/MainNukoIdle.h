#pragma once

#include "audio/UISound.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"
#include "platform/ui/ButtonControl.h"

namespace nuko {

// The character on the main screen: idles through his variants, lies down
// when tapped and wakes up when tapped again or on the back key.
//
//   state       IsLieDown  ActionBtn
//   idle        false      interactable
//   lying down  true       not interactable  (until the LieDownEnd cue)
//   lying       true       interactable
//   waking      false      not interactable  (until the WakeUpStart cue)
class MainNukoIdle : public ComponentOf<MainNukoIdle> {
 public:
  // Positions in the node's UISound list.
  static constexpr int32_t kBlinkSound = 0;
  static constexpr int32_t kRubSound = 1;
  static constexpr int32_t kWakeSound = 2;
  static constexpr int32_t kYawnSound = 3;
  // Seconds from the end of one idle variant to the choice of the next.
  static constexpr double kNextIdleDelay = 5;

  Ref<ButtonControl> ActionBtn;
  SceneEvent<> onLieDownEnd;
  SceneEvent<> onWakeUpStart;

  static void describe(ClassBuilder<MainNukoIdle>& b);

  void onFirstFrame() override;
  void onFrame() override;

  void ToogleLie();
  void LieDown();
  void WakeUp();
  void LieDownEnd();
  void WakeUpStart();
  void YawnEnd();
  void NodEnd();
  void EyeRubEnd();
  void ChangeAnimation();
  void Blink();
  void Yawn();
  void Rub();

  bool isLieDown() const { return IsLieDown; }

 private:
  void playSound(int32_t position);
  // The node's own (the kind needs both).
  AnimationController& animator();
  UISound& sounds();

  Ref<AnimationController> _animator;
  Ref<UISound> _sounds;
  bool IsLieDown = false;
};

}  // namespace nuko
