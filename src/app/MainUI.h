#pragma once

#include "app/CycleButton.h"
#include "audio/UITrSound.h"
#include "platform/scene/Component.h"
#include "platform/ui/ToggleControl.h"
#include "tween/UIAlphaTween.h"
#include "tween/UIPositionTween.h"

namespace nuko {

// The main screen's interface: the opening (language button, voice toggle,
// welcome and call to action), the dreams panel, the voice toggle and the
// back key that ends the app while the panel is closed.
class MainUI : public ComponentOf<MainUI> {
 public:
  Ref<SceneNode> UIObjetc;
  Ref<UIAlphaTween> UIAlphaControl;
  Ref<UITrSound> UIWelcome;
  Ref<UITrSound> UICallToAction;
  Ref<ToggleControl> UIVoiceBtn;
  Ref<UIAlphaTween> DreamAlphaControl;
  Ref<UIPositionTween> DreamCloudsControl;
  Ref<UITrSound> DreamVoice;
  Ref<CycleButton> LanguageButton;

  static void describe(ClassBuilder<MainUI>& b);

  void onFirstFrame() override;
  void onFrame() override;

  void ToggleDreams();
  void ToggleVoice(bool isOn);
  void UIAlphaEnded();
  // The dreams panel has slid in: its voice, if the voice is on.
  void DreamsShown();

  bool isDreaming() const { return IsDreaming; }

 private:
  // The grown-ups' gate or the bedtime panel stands open over the screen.
  bool grownUpsPanelOpen();
  void setDreamsTouchable(bool on);

  bool IsDreaming = false;
};

}  // namespace nuko
