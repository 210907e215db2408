#include "app/MainStory.h"

#include <fmt/format.h>

#include "app/Bedtime.h"
#include "app/Loading.h"
#include "app/SGamePackageSave.h"
#include "app/SSaveLoad.h"
#include "localization/Translation.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

const bool kMainStoryRegistered = registerKind<MainStory>();

void MainStory::describe(ClassBuilder<MainStory>& b) {
  b.kind("MainStory");
  b.method<&MainStory::LoadStory>("LoadStory");
  b.method<&MainStory::languageChanged>("languageChanged");
}

void MainStory::LoadStory(int _story_idx) {
  // The evening is over: Nuko sleeps, and no story opens tonight.
  if (Bedtime::GetInstance().over(runtime().clock().unscaledTime()) ||
      Bedtime::GetInstance().asleep()) {
    runtime().log().info(
        fmt::format("MainStory {}: LoadStory: no story after bedtime", node().path()));
    return;
  }
  Loading::NextSceneIdx = _story_idx;
  auto op = runtime().sceneLoader().loadAsync(kLoadingSceneIndex);
  op->allowSceneActivation = true;
}

void MainStory::languageChanged(int langIndex) {
  SGamePackageSave::GetInstance().m_Language = langIndex + 1;
  // Saved first: the texts change only once the choice is on file.
  SSaveLoad::save();
  Translation& translation = Translation::GetInstance();
  translation.SelectedLanguage = langIndex + 1;
  translation.resetLanguage(node());
}

}  // namespace nuko
