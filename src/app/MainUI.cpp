#include "app/MainUI.h"

#include "app/Bedtime.h"
#include "app/BedtimePanel.h"
#include "app/SGamePackageSave.h"
#include "app/SPermanetVariables.h"
#include "app/SSaveLoad.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/GroupAlpha.h"
#include "services/CheckParental.h"

namespace nuko {

void MainUI::describe(ClassBuilder<MainUI>& b) {
  b.kind("MainUI");
  b.field("UIObjetc", &MainUI::UIObjetc).required();
  b.field("UIAlphaControl", &MainUI::UIAlphaControl).required();
  b.field("UIWelcome", &MainUI::UIWelcome).required();
  b.field("UICallToAction", &MainUI::UICallToAction).required();
  b.field("UIVoiceBtn", &MainUI::UIVoiceBtn).required();
  b.field("DreamAlphaControl", &MainUI::DreamAlphaControl).required();
  b.field("DreamCloudsControl", &MainUI::DreamCloudsControl).required();
  b.field("DreamVoice", &MainUI::DreamVoice).required();
  b.field("LanguageButton", &MainUI::LanguageButton).required();
  b.method<&MainUI::ToggleDreams>("ToggleDreams");
  b.method<&MainUI::ToggleVoice>("ToggleVoice");
  b.method<&MainUI::UIAlphaEnded>("UIAlphaEnded");
  b.method<&MainUI::DreamsShown>("DreamsShown");
}

void MainUI::onFirstFrame() {
  SGamePackageSave& save = SGamePackageSave::GetInstance();
  LanguageButton->CurrentIndex = save.m_Language - 1;
  // No language chosen yet: show English.
  if (LanguageButton->CurrentIndex < 0) LanguageButton->CurrentIndex = 1;
  LanguageButton->Reset();
  // Showing the stored state is not a change by the child: no event, no save.
  UIVoiceBtn->setIsOnWithoutNotify(save.m_VoiceActive);
  if (save.m_VoiceActive) {
    if (!SPermanetVariables::HasWelcomedInSession) UIWelcome->Play();
    UICallToAction->Restart();
  }
  SPermanetVariables::HasWelcomedInSession = true;
  setDreamsTouchable(IsDreaming);
}

void MainUI::setDreamsTouchable(bool on) {
  // The closed panel keeps its story buttons out of reach even while it
  // still fades out.
  if (GroupAlpha* group = DreamAlphaControl->node().getComponent<GroupAlpha>()) {
    group->setInteractable(on);
  }
}

bool MainUI::grownUpsPanelOpen() {
  return runtime().findFirst<CheckParental>() || runtime().findFirst<BedtimePanel>();
}

void MainUI::onFrame() {
  // Tested every frame on its own; the character has his own rule. A
  // grown-ups' panel on top answers the key itself (it closes), one layer at
  // a time, so the app never ends from under it.
  if (backKeyPressed() && !IsDreaming && !grownUpsPanelOpen()) runtime().quit();
}

void MainUI::ToggleDreams() {
  if (!IsDreaming) {
    UIAlphaControl->PlayTween();
    DreamAlphaControl->PlayTween();
    DreamCloudsControl->PlayTween(false);
    UIWelcome->Stop();
    UICallToAction->Stop();
  } else {
    UIObjetc->setActive(true);
    UIAlphaControl->ReverseTween();
    DreamVoice->Stop();
    DreamAlphaControl->ReverseTween();
    DreamCloudsControl->ReverseTween(false);
    // After bedtime nothing invites the child to lie Nuko down again.
    Bedtime& bedtime = Bedtime::GetInstance();
    const bool evening = !bedtime.asleep() && !bedtime.over(runtime().clock().unscaledTime());
    if (SGamePackageSave::GetInstance().m_VoiceActive && evening) UICallToAction->Restart();
  }
  IsDreaming = !IsDreaming;
  setDreamsTouchable(IsDreaming);
}

void MainUI::ToggleVoice(bool isOn) {
  SGamePackageSave& save = SGamePackageSave::GetInstance();
  save.m_VoiceActive = isOn;
  if (save.m_VoiceActive) {
    UICallToAction->Restart();
  } else {
    // Off means silent at once: the welcome too, if it is still speaking.
    UIWelcome->Stop();
    UICallToAction->Stop();
  }
  SSaveLoad::save();
}

void MainUI::DreamsShown() {
  // The panel's voice follows the voice setting, as the screen's others do.
  if (IsDreaming && SGamePackageSave::GetInstance().m_VoiceActive) DreamVoice->Play();
}

void MainUI::UIAlphaEnded() {
  if (IsDreaming) UIObjetc->setActive(false);
}

}  // namespace nuko
