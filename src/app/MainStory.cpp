#include "app/MainStory.h"

#include <fmt/format.h>

#include "app/Bedtime.h"
#include "app/Loading.h"
#include "app/SGamePackageSave.h"
#include "app/SSaveLoad.h"
#include "audio/UITrSound.h"
#include "localization/Translation.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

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
  // A second tap (on the same or another story) while the loading screen is
  // on its way would load it twice; the first one counts.
  if ((load_ && !load_->failed()) || runtime().sceneLoader().busy()) {
    runtime().log().info(
        fmt::format("MainStory.LoadStory({}) on \"{}\": a load is under way; ignored", _story_idx,
                    node().path()));
    return;
  }
  Loading::NextSceneIdx = _story_idx;
  // The child has chosen: the screen's voices ("choose a dream") end here and
  // do not run on into the story.
  for (UITrSound* voice : node().getComponentsInChildren<UITrSound>(true)) voice->Stop();
  // A loading screen that fails to build keeps the main screen: the child
  // may try again.
  load_ = runtime().sceneLoader().loadAsync(kLoadingSceneIndex);
  load_->allowSceneActivation = true;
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
