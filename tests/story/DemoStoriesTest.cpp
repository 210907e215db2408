// The demo's story scenes, loaded from the real content folder after
// the launch flow and played with taps on the virtual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/NukoInGameControl.h"
#include "localization/Translation.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "story/FiestaStory.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"
#include "story/SelectionClickedQuad.h"
#include "support/TestContent.h"
#include "support/World.h"

namespace nuko::test {
namespace {

constexpr const char* kStrip = "Story/StoryRoot/Strip";

class DemoStoriesTest : public WorldTest {
 protected:
  // Launch scene, then the main screen; the story is opened from there.
  void launch(DeviceLanguage language) {
    start(NUKO_CONTENT_DIR, language);
    World::launch(3);
  }
  void openStory(int index) {
    ASSERT_TRUE(rt->openScene(index)) << logText();
    rt->runFrame();
    ASSERT_EQ(rt->activeSceneIndex(), index);
  }

  // A tap now, as the input script would do it.
  void tap(const std::string& path) { act("tap \"" + path + "\""); }
  int current() { return rt->findFirst<MovieCameraAnimation>()->currentFramePosition; }
  FrameDefinition& frame(const std::string& path) {
    return get<FrameDefinition>(std::string(kStrip) + "/" + path);
  }
  std::string subtitle() { return get<TextLabel>("Story/Text/Subtitle").text(); }
  std::string text(const std::string& id) { return Translation::GetInstance().getString(id); }
  std::string english(const std::string& id) {
    return Translation::GetInstance().getStringByLanguage(id, DeviceLanguage::English);
  }
  size_t heardSince(size_t from, const std::string& clip) {
    auto records = rt->trace().recordsOf("sound started");
    size_t n = 0;
    for (size_t i = from; i < records.size(); ++i) n += records[i]["clip"] == clip;
    return n;
  }
  size_t soundsSoFar() { return rt->trace().recordsOf("sound started").size(); }

  // Presses the waiting frame at `path` (its play veil) and lets it grow and
  // start its narration; checks that it became current with its subtitle.
  void goOnTo(const std::string& path, int number, const std::string& id) {
    size_t before = soundsSoFar();
    tap(std::string(kStrip) + "/" + path + "/Replay");
    rt->runFor(1.2);
    EXPECT_EQ(current(), number) << path;
    EXPECT_TRUE(frame(path).isCurrent()) << path;
    EXPECT_EQ(subtitle(), text(id)) << path;
    EXPECT_EQ(heardSince(before, id), 1u) << path << " narration";
  }
  // Touches a choice and waits until it has been heard and followed.
  void choose(const std::string& path, const std::string& id, int next) {
    size_t before = soundsSoFar();
    tap(std::string(kStrip) + "/" + path);
    EXPECT_EQ(subtitle(), text(id));
    EXPECT_EQ(heardSince(before, id), 1u) << id;
    rt->runFor(14);  // the longest choice voice, then the glide and growth
    EXPECT_EQ(current(), next) << id;
  }
  // The last press wakes Nuko up happily and the app returns to scene 1.
  void endStory(const std::string& lastFrame) {
    size_t before = soundsSoFar();
    tap(std::string(kStrip) + "/" + lastFrame);
    EXPECT_FALSE(rt->find("Story/StoryRoot")->activeSelf());
    rt->runFor(5);
    EXPECT_EQ(heardSince(before, "yuhu"), 1u);
    EXPECT_EQ(rt->activeSceneIndex(), 1) << logText();
    auto scenes = rt->trace().recordsOf("scene");
    EXPECT_EQ(scenes.back()["index"], 1);
    bool happy = false;
    for (auto& r : rt->trace().recordsOf("animation")) happy |= r["state"] == "WakeUpHappy";
    EXPECT_TRUE(happy);
  }
};

TEST_F(DemoStoriesTest, StoryTwoPlaysItsSevenFramesFromTheVideoToTheWayBack) {
  launch(DeviceLanguage::Spanish);
  openStory(2);
  EXPECT_EQ(current(), 0);
  EXPECT_TRUE(frame("F0").isCurrent());
  EXPECT_EQ(subtitle(), text("s2_f0"));
  EXPECT_NE(subtitle(), english("s2_f0"));
  // Started at creation and again by the camera's first announcement.
  EXPECT_EQ(rt->trace().recordsOf("video started").size(), 2u);
  rt->runFor(1.2);
  EXPECT_EQ(heardSince(0, "s2_f0"), 1u);
  EXPECT_TRUE(rt->find(std::string(kStrip) + "/F0/Video")->activeSelf());
  // The current frame's body does not move the story on.
  tap(std::string(kStrip) + "/F0");
  rt->runFor(1.2);
  EXPECT_EQ(current(), 0);

  for (int n = 1; n < 7; ++n) {
    rt->runFor(8);  // the child listens before going on
    goOnTo("F" + std::to_string(n), n, "s2_f" + std::to_string(n));
  }
  EXPECT_FALSE(frame("F5").isCurrent());
  // The last frame repeats the end prompt (recorded in Spanish) once its
  // narration has had time.
  size_t before = soundsSoFar();
  rt->runFor(15);
  EXPECT_EQ(heardSince(before, "prompt_end"), 1u);
  EXPECT_EQ(heardSince(before, "prompt_next"), 0u);
  endStory("F6");
}

TEST_F(DemoStoriesTest, APressOnTheWaitingLastFrameBesideItsCoverBringsItIntoViewFirst) {
  launch(DeviceLanguage::English);
  openStory(2);
  for (int n = 1; n < 6; ++n) {
    rt->runFor(8);
    goOnTo("F" + std::to_string(n), n, "s2_f" + std::to_string(n));
  }
  rt->runFor(8);
  // The body of the last frame, beside its play cover, as a child's finger
  // lands on the edge of the waiting picture.
  tap(std::string(kStrip) + "/F6");
  rt->runFor(1.2);
  EXPECT_TRUE(rt->find("Story/StoryRoot")->activeSelf()) << "the story goes on";
  EXPECT_EQ(current(), 6);
  EXPECT_EQ(subtitle(), text("s2_f6"));
  endStory("F6");
}

TEST_F(DemoStoriesTest, StoryThreeFollowsTheRainbowPathDownToItsSecondChoice) {
  launch(DeviceLanguage::Portuguese);
  openStory(3);
  EXPECT_EQ(subtitle(), text("s3_f0"));
  EXPECT_NE(subtitle(), english("s3_f0"));
  // Only the trunk is open at the start.
  for (const char* b : {"Branch_A", "Branch_B", "Branch_C", "Branch_B1", "Branch_B2"}) {
    EXPECT_FALSE(rt->find(std::string(kStrip) + "/" + b)->activeSelf()) << b;
  }
  rt->runFor(3);
  goOnTo("F1", 1, "s3_f1");
  choose("F1/Choice_B", "s3_choice_b", 2);
  EXPECT_TRUE(frame("Branch_B/F2").isCurrent());
  EXPECT_EQ(subtitle(), text("s3_b_f0"));
  EXPECT_FALSE(rt->find(std::string(kStrip) + "/Branch_A")->activeSelf());
  choose("Branch_B/F2/Choice_2", "s3_b_choice_2", 3);
  EXPECT_TRUE(frame("Branch_B2/F3").isCurrent());
  EXPECT_EQ(subtitle(), text("s3_b2_f0"));
  EXPECT_FALSE(rt->find(std::string(kStrip) + "/Branch_B1")->activeSelf());
  // The ending silences the decision prompt and repeats the end prompt
  // (recorded in Portuguese).
  size_t before = soundsSoFar();
  rt->runFor(15);
  EXPECT_EQ(heardSince(before, "prompt_choose"), 0u);
  EXPECT_EQ(heardSince(before, "prompt_end"), 1u);
  endStory("Branch_B2/F3");
}

TEST_F(DemoStoriesTest, AChoiceOfAFrameTheStoryHasLeftIsHiddenAndTakesNoTouch) {
  launch(DeviceLanguage::English);
  openStory(3);
  rt->runFor(3);
  goOnTo("F1", 1, "s3_f1");
  auto alpha = [&](const std::string& path) {
    return rt->find(std::string(kStrip) + "/" + path)->getComponent<GroupAlpha>()->alpha();
  };
  EXPECT_EQ(alpha("F1/Choice_A"), 1);
  choose("F1/Choice_B", "s3_choice_b", 2);
  // The frame before, half-size beside the current one, shows no choice.
  EXPECT_EQ(alpha("F1/Choice_A"), 0);
  size_t before = soundsSoFar();
  rt->find(std::string(kStrip) + "/F1/Choice_A")->getComponent<SelectionClickedQuad>()->MouseDown();
  rt->runFor(14);
  EXPECT_EQ(heardSince(before, "s3_choice_a"), 0u);
  EXPECT_FALSE(rt->find(std::string(kStrip) + "/Branch_A")->activeSelf()) << "no second branch";
  EXPECT_EQ(current(), 2);
  EXPECT_TRUE(frame("Branch_B/F2").isCurrent());
}

TEST_F(DemoStoriesTest, AfterKeepDreamingTheWaitingFramesWearTheirPlayCoversAndNukoWakesUpAwake) {
  launch(DeviceLanguage::English);
  openStory(2);
  rt->runFor(3);
  auto cover = [&](int n) {
    return rt->find(std::string(kStrip) + "/F" + std::to_string(n) + "/Replay");
  };
  ASSERT_TRUE(cover(1)->activeSelf());
  rt->system<InputSystem>().pressBack();
  rt->runFrame();
  ASSERT_TRUE(rt->find("Story/Popup")->activeSelf());
  tap("Story/Popup/No");
  ASSERT_TRUE(rt->find("Story/StoryRoot")->activeSelf());
  for (int n = 1; n < 7; ++n) EXPECT_TRUE(cover(n)->activeInHierarchy()) << n;
  // The cover of the last frame moves the story on; it does not end it.
  tap(std::string(kStrip) + "/F6/Replay");
  rt->runFor(1.2);
  EXPECT_EQ(current(), 1);
  EXPECT_TRUE(rt->find("Story/StoryRoot")->activeSelf());

  // The wake-up: Nuko opens his eyes and stays where he dreamt.
  SceneNode& nuko = *rt->find("Story/Nuko");
  const Vec3 dreaming = nuko.localPosition();
  rt->findFirst<NukoInGameControl>()->StoryEnd();
  rt->runFor(2);
  EXPECT_EQ(nuko.getComponent<ImageView>()->displayedSprite()->name(), "nuko_awake");
  EXPECT_NEAR(nuko.localPosition().x, dreaming.x, 1e-3f);
  EXPECT_NEAR(nuko.localPosition().y, dreaming.y, 1e-3f);
}

TEST_F(DemoStoriesTest, StoryFourTakesAllThreeOptionsThenSailsIntoTheFinalBranch) {
  launch(DeviceLanguage::Turkish);
  openStory(4);
  rt->runFor(3);
  goOnTo("F1", 1, "s4_f1");
  const std::string decision = std::string(kStrip) + "/F1";
  struct Option {
    const char* letter;
    const char* item;
  };
  // An order other than the authored one.
  const Option order[] = {{"C", "ship"}, {"A", "isle"}, {"B", "monster"}};
  for (size_t i = 0; i < 3; ++i) {
    const Option& o = order[i];
    std::string branch = std::string("Branch_") + o.letter;
    choose(std::string("F1/Option_") + o.letter, std::string("s4_choice_") + o.item, 2);
    EXPECT_TRUE(frame(branch + "/F2").isCurrent());
    SceneNode* option = rt->find(decision + "/Option_" + o.letter);
    EXPECT_FALSE(option->activeSelf());
    // The circle mark went onto the chosen item.
    SceneNode* mark = rt->find(decision + "/Mark");
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->getComponent<UiRect>()->anchoredPosition(),
              option->getComponent<UiRect>()->anchoredPosition());
    EXPECT_EQ(subtitle(), text(std::string("s4_") + o.item + "_f0"));
    goOnTo(branch + "/F3", 3, std::string("s4_") + o.item + "_f1");
    // The branch's last frame, pressed when current, ends the branch.
    tap(std::string(kStrip) + "/" + branch + "/F3");
    rt->runFor(1.2);
    if (i < 2) {
      EXPECT_FALSE(rt->find(std::string(kStrip) + "/" + branch)->activeSelf());
      EXPECT_EQ(current(), 1) << "back to the decision";
      EXPECT_TRUE(frame("F1").isCurrent());
      EXPECT_EQ(subtitle(), text("s4_f1"));
    }
  }
  // The third branch stays open; the final one follows it on the strip.
  EXPECT_TRUE(rt->find(std::string(kStrip) + "/Branch_Final")->activeSelf());
  EXPECT_EQ(current(), 4);
  EXPECT_TRUE(frame("Branch_Final/F4").isCurrent());
  EXPECT_EQ(subtitle(), text("s4_final_f0"));
  rt->runFor(8);
  goOnTo("Branch_Final/F5", 5, "s4_final_f1");
  endStory("Branch_Final/F5");
}

TEST_F(DemoStoriesTest, StorySixMeetsAgainAtTheOwlsTreeWhicheverWayIsTaken) {
  struct Way {
    const char* choice;  // the choice node on the decision frame
    const char* id;      // its line
    const char* branch;
    const char* other;   // the branch that stays closed
    const char* frames;  // the prefix of the branch's own frames' ids
    DeviceLanguage language;
  };
  for (const Way& w :
       {Way{"Choice_A", "s6_grass", "Branch_A", "Branch_B", "s6_grass_f", DeviceLanguage::German},
        Way{"Choice_B", "s6_stream", "Branch_B", "Branch_A", "s6_stream_f",
            DeviceLanguage::Korean}}) {
    SCOPED_TRACE(w.choice);
    launch(w.language);
    openStory(6);
    EXPECT_EQ(subtitle(), text("s6_f0"));
    rt->runFor(12);
    goOnTo("F1", 1, "s6_f1");
    rt->runFor(12);
    choose(std::string("F1/") + w.choice, w.id, 2);
    const std::string branch = w.branch;
    EXPECT_TRUE(frame(branch + "/F2").isCurrent());
    EXPECT_EQ(subtitle(), text(std::string(w.frames) + "0"));
    rt->runFor(12);
    goOnTo(branch + "/F3", 3, std::string(w.frames) + "1");
    // The way's own frames end, and the frames they gather come next, the
    // same lines on either way.
    const char* home[] = {"s6_home_f0", "s6_home_f1", "s6_home_f2"};
    for (int n = 4; n < 7; ++n) {
      rt->runFor(12);
      goOnTo(branch + "/F" + std::to_string(n), n, home[n - 4]);
    }
    EXPECT_FALSE(rt->find(std::string(kStrip) + "/" + w.other)->activeSelf());
    endStory(branch + "/F6");
  }
}

}  // namespace
}  // namespace nuko::test
