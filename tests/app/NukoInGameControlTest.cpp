/*
 * Plays story scene 3 headless and checks how the question, the story and the text take turns on
 * screen. Operations are called by name or set off by timed back presses and taps; frames are then
 * run and the result is read from the nodes' active flags, the animator's state and the trace.
 * Both endings, the happy one and the interrupted one, must finish in scene 1. Each test opens the
 * scene itself before it looks up a node.
 */
#include <gtest/gtest.h>

#include "app/MainScreenFixture.h"
#include "app/NukoInGameControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/UiRect.h"

namespace nuko::test {
namespace {

class NukoInGameControlTest : public MainScreenFixture {
 protected:
  // It returns void because ASSERT_TRUE can only be used in such a function. The extra frame lets
  // the components do their first-frame work, which sets the starting visibility.
  void open() {
    ASSERT_TRUE(rt->openScene(3));
    rt->runFrame();
  }
  NukoInGameControl& control() { return get<NukoInGameControl>("Story/Nuko"); }
  AnimationController& animator() { return get<AnimationController>("Story/Nuko"); }
  struct Shown {
    bool popup, story, text;
    bool operator==(const Shown&) const = default;
  };
  // The order is popup, story, text, so {true, false, false} means that only the question is up.
  Shown shown() {
    return {node("Story/Popup").activeSelf(), node("Story/StoryRoot").activeSelf(),
            node("Story/Text").activeSelf()};
  }
  // The records from `from` on, as "event subject" lines.
  std::vector<std::string> effectsSince(size_t from) {
    std::vector<std::string> out;
    const auto& all = rt->trace().records();
    for (size_t i = from; i < all.size(); ++i) {
      const auto& r = all[i];
      // Other events are dropped, but animations and node changes stay in one list, so their order
      // relative to each other can be compared.
      std::string e = r["event"];
      if (e == "animation") out.push_back("play " + r["state"].get<std::string>());
      if (e == "shown" || e == "hidden") out.push_back(e + " " + r["node"].get<std::string>());
    }
    return out;
  }
};

TEST_F(NukoInGameControlTest, TheFirstFrameHidesTheQuestionAndShowsTheStory) {
  open();
  EXPECT_EQ(shown(), (Shown{false, true, true}));
  EXPECT_EQ(animator().currentState(), Name("Sleeping"));
}

TEST_F(NukoInGameControlTest, EachOperationPlaysItsAnimationFirstThenSetsTheNodesInOrder) {
  struct Case {
    const char* operation;
    Shown before;
    Shown after;
    std::vector<std::string> effects;
  };
  const Case cases[] = {
      {"StoryEnd",
       {false, true, true},
       {false, false, false},
       {"play WakeUpHappy", "hidden Story/StoryRoot", "hidden Story/Text"}},
      {"StoryInterrupt",
       {true, false, false},
       {false, false, false},
       {"play WakeUp", "hidden Story/Popup"}},
      {"AskWakeUp",
       {false, true, true},
       {true, false, false},
       {"shown Story/Popup", "hidden Story/StoryRoot", "hidden Story/Text"}},
      {"KeepSleeping",
       {true, false, false},
       {false, true, true},
       {"hidden Story/Popup", "shown Story/StoryRoot", "shown Story/Text"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Opening the scene again gives each case fresh nodes and a fresh animator, whatever the case
    // before it did.
    open();
    node("Story/Popup").setActive(c.before.popup);
    node("Story/StoryRoot").setActive(c.before.story);
    node("Story/Text").setActive(c.before.text);
    // Counted after the nodes are set up, so that their own shown and hidden records stay out of
    // the comparison.
    size_t from = rt->trace().records().size();
    control().call(Name(c.operation));
    EXPECT_EQ(shown(), c.after);
    EXPECT_EQ(effectsSince(from), c.effects);
  }
}

TEST_F(NukoInGameControlTest, BackWhileAskingAsksAgainAndNothingElseChanges) {
  open();
  // The two runs below end at 0.6 and 1.1 seconds, so the first holds the press at 0.5 and the
  // second holds the press at 1.
  play("0.5 back\n1 back");
  runFor(0.6);
  EXPECT_EQ(shown(), (Shown{true, false, false}));
  size_t from = rt->trace().records().size();
  runFor(0.5);
  EXPECT_EQ(shown(), (Shown{true, false, false}));
  // An empty list also rules out a popup that was hidden and shown again in between, which the
  // flags alone would miss.
  EXPECT_TRUE(effectsSince(from).empty());
  EXPECT_EQ(animator().currentState(), Name("Sleeping"));
  EXPECT_FALSE(rt->quitRequested());
}

TEST_F(NukoInGameControlTest, BackAfterTheEndAsksAndKeepSleepingShowsTheSameFrameAgain) {
  open();
  SceneNode& camera = node("Story/StoryRoot/Camera");
  // A copy by value, so that a camera moved later would differ from it.
  Vec3 frame = camera.localPosition();
  // The tap ends the story at once, the back press at 0.5 brings the question over the ended
  // story, and No at 1 must bring the story back. The checks at 0.6 and 1.1 seconds each follow
  // their input.
  play("0 tap Story/StoryRoot/LastFrame\n0.5 back\n1 tap Story/Popup/No");
  runFor(0.6);
  EXPECT_EQ(animator().currentState(), Name("WakeUpHappy"));
  EXPECT_EQ(shown(), (Shown{true, false, false}));
  runFor(0.5);
  EXPECT_EQ(shown(), (Shown{false, true, true}));
  EXPECT_EQ(camera.localPosition().x, frame.x);
  EXPECT_EQ(camera.localPosition().y, frame.y);
  EXPECT_TRUE(camera.activeInHierarchy());
}

TEST_F(NukoInGameControlTest, TheHappyEndWakesTheDayAndReturnsToTheMainScreen) {
  open();
  auto alpha = [&](const char* path) { return get<GroupAlpha>(path).alpha(); };
  auto nukoX = [&] { return get<UiRect>("Story/Nuko").anchoredPosition().x; };
  // The character has slid aside while the story played.
  get<UIPositionTween>("Story/Nuko").PlayTween(false);
  // Long enough for the slide to finish, which the assertion on 300 confirms before the ending
  // starts.
  runFor(1.1);
  ASSERT_FLOAT_EQ(nukoX(), 300.0f);
  play("0 tap Story/StoryRoot/LastFrame");
  runFor(0.4);  // before the WakeUp cue: night, the character aside
  EXPECT_FLOAT_EQ(alpha("Story/Night"), 1.0f);
  EXPECT_FLOAT_EQ(alpha("Story/Day"), 0.0f);
  EXPECT_FLOAT_EQ(nukoX(), 300.0f);
  runFor(0.5);  // the WakeUp cue: day fading in, night out, the character sliding back
  EXPECT_GT(alpha("Story/Day"), 0.1f);
  EXPECT_LT(alpha("Story/Day"), 0.9f);
  // The two fades mirror each other: with the day at 0.3 the night must be at 0.7.
  EXPECT_NEAR(alpha("Story/Day") + alpha("Story/Night"), 1.0f, 1e-4);
  EXPECT_GT(nukoX(), 10.0f);
  EXPECT_LT(nukoX(), 290.0f);
  runFor(0.3);
  // By now 0.4 + 0.5 + 0.3 = 1.2 seconds have passed since the tap: the call has sounded, but the
  // main scene must not have been loaded yet.
  EXPECT_EQ(timesStarted("yuhu"), 1u);
  EXPECT_EQ(scenes(), std::vector<int>{3});
  runFor(0.8);  // the turns have ended: day, and the slide back from its end
  EXPECT_FLOAT_EQ(alpha("Story/Day"), 1.0f);
  EXPECT_FLOAT_EQ(alpha("Story/Night"), 0.0f);
  EXPECT_FLOAT_EQ(nukoX(), 0.0f);
  runFor(1.5);  // LoadMainScene at the end of "WakeUpHappy"
  EXPECT_EQ(scenes(), (std::vector<int>{3, 1}));
  EXPECT_EQ(rt->activeSceneIndex(), 1);
  EXPECT_EQ(rt->log().count(LogLevel::Error), 0u);
}

TEST_F(NukoInGameControlTest, AnInterruptedStoryWakesHimAndReturnsThroughGotoMain) {
  open();
  // Yes can only be tapped once the back press has brought up the question, hence the gap between
  // the two.
  play("0.2 back\n0.5 tap Story/Popup/Yes");
  runFor(0.6);
  EXPECT_EQ(animator().currentState(), Name("WakeUp"));
  EXPECT_EQ(shown(), (Shown{false, false, false}));
  runFor(2.5);
  EXPECT_EQ(timesStarted("eeh"), 1u);
  EXPECT_EQ(scenes(), (std::vector<int>{3, 1}));
}

TEST_F(NukoInGameControlTest, TheWayBackWaitsAFrameAndLoadsTheMainScreenOnce) {
  open();
  control().GotoMain();
  // A second request while the first is pending. It must not start another load, so scene 1 may
  // appear just once in the list at the end.
  control().call(Name("LoadMainScene"));
  EXPECT_TRUE(control().returning());
  EXPECT_FALSE(rt->sceneLoader().busy());  // the routine waits one frame first
  rt->runFrame();
  EXPECT_TRUE(rt->sceneLoader().busy());
  rt->runFrames(10);
  EXPECT_EQ(scenes(), (std::vector<int>{3, 1}));
}

}  // namespace
}  // namespace nuko::test
