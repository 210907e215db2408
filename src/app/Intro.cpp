#include "app/Intro.h"

#include "app/Bedtime.h"
#include "app/SGamePackageSave.h"
#include "app/SSaveLoad.h"
#include "app/SceneLoadRoutine.h"
#include "audio/SSoundManager.h"
#include "localization/Translation.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {


void Intro::describe(ClassBuilder<Intro>& b) {
  b.kind("Intro");
  b.field("progressImage", &Intro::progressImage);
}

void Intro::onFirstFrame() {
  Clock& clock = runtime().clock();
  clock.setVSyncCount(0);
  clock.setTargetFrameRate(kTargetFrameRate);

  SSaveLoad::load();
  Bedtime& bedtime = Bedtime::GetInstance();
  bedtime.load();
  bedtime.beginEvening(clock.unscaledTime());

  SGamePackageSave& save = SGamePackageSave::GetInstance();
  Translation& translation = Translation::GetInstance();
  // A damaged file may carry an index outside the code table: treat it as
  // no language chosen, so the device decides.
  bool chosen = save.m_Language > 0 && save.m_Language <= Translation::kLanguageCount;
  translation.SelectedLanguage = chosen ? save.m_Language : 0;
  if (!chosen) {
    translation.getSystemLanguage();
    // Held in memory only: a first launch writes no file.
    save.m_Language = translation.SelectedLanguage;
  }

  SSoundManager::GetInstance();

  startRoutine(AsynchronousLoad());
}

FrameRoutine Intro::AsynchronousLoad() {
  return loadSceneRoutine(runtime(), kMainSceneIndex, progressImage);
}

}  // namespace nuko
