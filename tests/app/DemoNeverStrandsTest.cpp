// The taps of a small child and missing media files, played on the demo
// content from the launch scene through input scripts: the app always stays
// where a tap gets it on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MainUI.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/scene/Runtime.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"
#include "support/World.h"

namespace nuko::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStrip = "Story/StoryRoot/Strip";

class DemoNeverStrandsTest : public WorldTest {
 protected:
  // Launches the app on `content` and runs until the main screen is up.
  void launch(const fs::path& content = NUKO_CONTENT_DIR,
              DeviceLanguage language = DeviceLanguage::English) {
    start(content, language);
    World::launch(3);
    rt->trace().clear();
  }
  // Plays an input script whose times count from now.
  void play(const std::vector<std::pair<double, std::string>>& lines) {
    std::string text;
    for (const auto& [at, action] : lines) text += std::to_string(at) + " " + action + "\n";
    World::play(text);
  }
  // The main screen's dreams panel, opened by tapping Nuko.
  void openDreams() {
    play({{0.1, "tap Main/Nuko"}});
    rt->runFor(3);
    ASSERT_TRUE(rt->findFirst<MainUI>()->isDreaming());
  }
  // Picks story `index` from the dreams panel and runs until it is shown.
  void openStory(int index) {
    openDreams();
    play({{0.1, "tap Main/Dreams/Clouds/Story" + std::to_string(index)}});
    rt->runFor(8);
    ASSERT_EQ(rt->activeSceneIndex(), index) << logText();
  }
  size_t logged(LogLevel level) { return rt->log().count(level); }
  std::vector<int> frames() { return traced<int>("frame", "frame"); }
  int current() { return rt->findFirst<MovieCameraAnimation>()->currentFramePosition; }
  // Whether a shown frame of the strip carries the current frame number.
  bool currentFrameShown() {
    for (FrameDefinition* f : rt->findAll<FrameDefinition>()) {
      if (f->frameIndex == current() && f->node().activeInHierarchy()) return true;
    }
    return false;
  }
  size_t heard(const std::string& clip) { return timesStarted(clip); }
};

TEST_F(DemoNeverStrandsTest, TwoQuickTapsOnStoryButtonsOpenTheFirstStoryOnce) {
  struct Case {
    const char* second;
  };
  for (const Case& c : {Case{"Story2"}, Case{"Story4"}}) {
    SCOPED_TRACE(c.second);
    launch();
    openDreams();
    play({{0.1, "tap Main/Dreams/Clouds/Story2"},
          {0.13, std::string("tap Main/Dreams/Clouds/") + c.second}});
    rt->runFor(10);
    EXPECT_EQ(rt->activeSceneIndex(), 2) << logText();
    EXPECT_EQ(scenes(), (std::vector<int>{5, 2})) << "one loading screen, then the first story";
    EXPECT_EQ(logged(LogLevel::Error), 0u) << logText();
  }
}

TEST_F(DemoNeverStrandsTest, TheClosedDreamsPanelTakesNoTap) {
  launch();
  // Never opened, then opened and closed again (still fading out).
  play({{0.1, "tap Main/Dreams/Clouds/Story3"}});
  rt->runFor(2);
  EXPECT_EQ(rt->activeSceneIndex(), 1);
  openDreams();
  play({{0.1, "tap Main/Nuko"}});
  // Nuko wakes up, then the panel closes; a tap as it starts to fade out.
  for (int i = 0; i < 600 && rt->findFirst<MainUI>()->isDreaming(); ++i) rt->runFrame();
  ASSERT_FALSE(rt->findFirst<MainUI>()->isDreaming());
  play({{0.05, "tap Main/Dreams/Clouds/Story3"}, {3, "tap Main/Dreams/Clouds/Story3"}});
  rt->runFor(8);
  EXPECT_EQ(rt->activeSceneIndex(), 1);
  EXPECT_TRUE(scenes().empty()) << "nothing opens";
  // Open, the panel's buttons work.
  openDreams();
  play({{0.1, "tap Main/Dreams/Clouds/Story3"}});
  rt->runFor(8);
  EXPECT_EQ(rt->activeSceneIndex(), 3);
}

TEST_F(DemoNeverStrandsTest, TouchesOfChoicesDuringTheWaitFollowTheFirstBranchOnce) {
  launch();
  openStory(3);
  const std::string f1 = std::string(kStrip) + "/F1";
  play({{3, "tap " + f1 + "/Replay"},
        {5, "tap " + f1 + "/Choice_A"},
        {5.03, "tap " + f1 + "/Choice_A"},
        {6, "tap " + f1 + "/Choice_B"},
        {7, "tap " + f1 + "/Choice_C"}});
  rt->trace().clear();
  rt->runFor(25);
  EXPECT_EQ(frames(), (std::vector<int>{1, 2})) << "the branch is followed once";
  EXPECT_TRUE(rt->find(std::string(kStrip) + "/Branch_A")->activeSelf());
  EXPECT_FALSE(rt->find(std::string(kStrip) + "/Branch_B")->activeSelf());
  EXPECT_FALSE(rt->find(std::string(kStrip) + "/Branch_C")->activeSelf());
  EXPECT_EQ(heard("s3_choice_a"), 1u);
  EXPECT_EQ(heard("s3_choice_b"), 0u);
  EXPECT_TRUE(currentFrameShown());
  EXPECT_GE(heard("s3_a_f0"), 1u) << "the narration of the branch goes on";
}

TEST_F(DemoNeverStrandsTest, PressingTheFrameBeforeTheCurrentOneNeverLeavesTheStripOnNothing) {
  launch();
  openStory(3);
  const std::string f1 = std::string(kStrip) + "/F1";
  // Into the first branch, whose second-level branches are not open yet;
  // then the decision frame, half size beside it, is pressed.
  play({{3, "tap " + f1 + "/Replay"}, {5, "tap " + f1 + "/Choice_A"}, {25, "tap " + f1}});
  rt->trace().clear();
  rt->runFor(28);
  EXPECT_EQ(frames(), (std::vector<int>{1, 2}));
  EXPECT_EQ(current(), 2);
  EXPECT_TRUE(currentFrameShown());
  EXPECT_EQ(logged(LogLevel::Error), 0u) << logText();
}

TEST_F(DemoNeverStrandsTest, ABranchEndPressedDuringTheGlideReturnsTheStripToTheDecision) {
  launch();
  openStory(4);
  const std::string f1 = std::string(kStrip) + "/F1";
  const std::string branch = std::string(kStrip) + "/Branch_A";
  play({{3, "tap " + f1 + "/Replay"},
        {5, "tap " + f1 + "/Option_A"},
        {25, "tap " + branch + "/F3/Replay"},
        // The strip still glides onto the branch's last frame.
        {25.3, "tap " + branch + "/F3"},
        {25.5, "tap " + branch + "/F3"}});
  rt->trace().clear();
  rt->runFor(30);
  EXPECT_EQ(frames(), (std::vector<int>{1, 2, 3, 1})) << "the strip returns, once";
  EXPECT_EQ(current(), 1);
  EXPECT_TRUE(currentFrameShown());
  EXPECT_FALSE(rt->find(branch)->activeSelf());
  EXPECT_FALSE(rt->find(f1 + "/Option_A")->activeSelf());
}

TEST_F(DemoNeverStrandsTest, AStoryThatCannotBeBuiltBringsTheChildBackToTheMainScreen) {
  TempDir content;
  mirrorContent(NUKO_CONTENT_DIR, content.path(), {"scenes/story3.json"});
  content.write("scenes/story3.json", "{\"nodes\": [{\"name\": 3}]}");
  launch(content.path());
  openDreams();
  play({{0.1, "tap Main/Dreams/Clouds/Story3"}});
  rt->runFor(10);
  EXPECT_EQ(rt->activeSceneIndex(), 1) << logText();
  EXPECT_EQ(scenes(), (std::vector<int>{5, 1})) << "the loading screen, then home";
  ASSERT_EQ(logged(LogLevel::Error), 1u) << logText();
  EXPECT_TRUE(rt->log().contains("scenes/story3.json")) << logText();
  // From there the other stories still open.
  openStory(2);
}

TEST_F(DemoNeverStrandsTest, AMissingClipOrPictureIsAWarningAndTheScenePlaysWithoutIt) {
  struct Case {
    const char* name;
    std::vector<fs::path> without;
    DeviceLanguage language;
    int story;
    const char* silent;  // a clip that plays as silence
  };
  const Case cases[] = {
      {"one French narration clip", {"voice/fr/s3_f0.wav"}, DeviceLanguage::French, 3, "s3_f0"},
      {"one English prompt", {"voice/en/prompt_next.wav"}, DeviceLanguage::English, 2, nullptr},
      {"a raw checkout without the content build",
       {"voice", "sounds", "pictures", "video", ".build"},
       DeviceLanguage::English,
       4,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir content;
    mirrorContent(NUKO_CONTENT_DIR, content.path(), c.without);
    launch(content.path(), c.language);
    openStory(c.story);
    EXPECT_GE(logged(LogLevel::Warning), 1u) << logText();
    if (c.silent) {
      rt->runFor(3);
      EXPECT_EQ(heard(c.silent), 1u) << "the frame plays its (silent) narration";
    }
    const std::string f1 = std::string(kStrip) + "/F1";
    play({{3, "tap " + f1 + "/Replay"}});
    rt->runFor(6);
    EXPECT_EQ(current(), 1) << "the story goes on";
    EXPECT_TRUE(currentFrameShown());
    EXPECT_EQ(logged(LogLevel::Error), 0u) << logText();
  }
}

}  // namespace
}  // namespace nuko::test
