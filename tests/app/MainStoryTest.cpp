/*
 * Drives the story component on a root node of its own in a small test scene, checking that a
 * chosen story is reached through the loading scene and that a chosen language reaches the
 * settings, the translations and the save file.
 */
#include <gtest/gtest.h>

#include "app/Loading.h"
#include "app/MainStory.h"
#include "app/SGamePackageSave.h"
#include "app/SSaveLoad.h"
#include "localization/Translation.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"

namespace nuko::test {
namespace {

class MainStoryTest : public WorldTest {
 protected:
  MainStoryTest() {
    start(NUKO_TEST_DATA "/mainscreen");
    story = &rt->createRoot("Main").addComponent<MainStory>();
    rt->runFrame();
  }
  MainStory* story = nullptr;
};

TEST_F(MainStoryTest, LoadStoryOpensTheLoadingScreenWhichLoadsTheStory) {
  story->LoadStory(3);
  EXPECT_EQ(Loading::NextSceneIdx, 3);
  // Twenty frames leave room for both changes: scene 5 first, then the index left in NextSceneIdx.
  rt->runFrames(20);
  EXPECT_EQ(scenes(), (std::vector<int>{5, 3}));
  EXPECT_EQ(rt->activeSceneIndex(), 3);
}

TEST_F(MainStoryTest, LanguageChangedStoresTheIndexOneUpAndSavesIt) {
  struct Case {
    int position;
    int language;
  };
  for (Case c : {Case{0, 1}, Case{6, 7}, Case{10, 11}}) {
    SCOPED_TRACE(c.position);
    story->languageChanged(c.position);
    EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, c.language);
    EXPECT_EQ(Translation::GetInstance().SelectedLanguage, c.language);
    EXPECT_EQ(data.read("SaveGame.dat"), SSaveLoad::encode());
  }
}

}  // namespace
}  // namespace nuko::test
