/*
 * Checks the loading screen, scene 5, which opens whatever scene index was left in the static
 * Loading::NextSceneIdx. A test sets the index first, then opens scene 5 and runs frames, and
 * reads the trace for the scenes and pictures that followed.
 */
#include <gtest/gtest.h>

#include "app/Loading.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"

namespace nuko::test {
namespace {

class LoadingTest : public WorldTest {
 protected:
  LoadingTest() { start(NUKO_TEST_DATA "/startup"); }
  std::vector<std::string> sprites(const std::string& node) {
    return traced("sprite", "sprite", node);
  }
};

TEST_F(LoadingTest, LoadsTheStoryWhileThePictureFillsAndNukoSleeps) {
  Loading::NextSceneIdx = 3;
  ASSERT_TRUE(rt->openScene(5));
  rt->runFrame();
  auto* nuko = rt->find("Loading/Nuko")->getComponent<AnimationController>();
  EXPECT_EQ(nuko->currentState(), Name("MainSleep"));
  rt->runFrames(10);
  EXPECT_EQ(scenes(), (std::vector<int>{5, 3}));
  EXPECT_NE(rt->find("StoryRoot"), nullptr);
  EXPECT_EQ(sprites("Loading/Progress"), (std::vector<std::string>{"p0", "p9"}));
  EXPECT_EQ(Loading::NextSceneIdx, 3);  // kept across the load
  EXPECT_EQ(rt->log().count(LogLevel::Error), 0u);
}

TEST_F(LoadingTest, TheLastPictureAndTheActivationComeInTheSameFrame) {
  Loading::NextSceneIdx = 3;
  ASSERT_TRUE(rt->openScene(5));
  rt->runFrames(10);
  auto shown = rt->trace().recordsOf("sprite");
  auto opened = rt->trace().recordsOf("scene");
  ASSERT_EQ(opened.size(), 2u);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back()["sprite"], "p9");
  // Records written in one frame carry the same virtual time, so equal times mean the same frame.
  EXPECT_EQ(shown.back()["t"], opened[1]["t"]);
}

TEST_F(LoadingTest, WithNoStoryChosenItLoadsIndexZero) {
  EXPECT_EQ(Loading::NextSceneIdx, 0);
  ASSERT_TRUE(rt->openScene(5));
  rt->runFrames(4);
  // Looks at the second scene and not at the active one, because scene 0 is the launch scene and
  // moves on to the main screen by itself.
  ASSERT_GE(scenes().size(), 2u);
  EXPECT_EQ(scenes()[1], 0);
}

TEST_F(LoadingTest, AnIndexWithNoSceneLogsOneErrorAndLoadsTheMainScreen) {
  for (int missing : {42, -1, 2}) {
    SCOPED_TRACE(missing);
    // All rounds share one runtime, so the errors of the round before have to go for the count of
    // one to hold.
    rt->log().clear();
    Loading::NextSceneIdx = missing;
    ASSERT_TRUE(rt->openScene(5));
    rt->runFrames(10);
    EXPECT_EQ(rt->activeSceneIndex(), 1);
    EXPECT_NE(rt->find("MainScreen"), nullptr);
    EXPECT_EQ(rt->log().count(LogLevel::Error), 1u);
  }
}

TEST_F(LoadingTest, TheStoryIndexStartsAtZeroInEveryProcess) {
  Loading::NextSceneIdx = 3;
  // The static outlives a Runtime object, so it is the creation or the end of a runtime that has
  // to bring it back to 0.
  rt.reset();
  Runtime fresh;
  EXPECT_EQ(Loading::NextSceneIdx, 0);
}

}  // namespace
}  // namespace nuko::test
