/*
 * Checks when, how often and what a UISound plays, by comparing the plays recorded by the fixture
 * with expected times and clip names. The timed tests share one path: make a component, run a
 * frame so that it starts, take the clock as zero, trigger the sound, then advance time. The trace
 * and the sound channels outlive one round of a loop, so looping tests clear or stop them in
 * between.
 */
#include "audio/AudioFixture.h"
#include "audio/UISound.h"

namespace nuko::test {
namespace {

class UISoundTest : public AudioTest {
 protected:
  // The fields are set after addComponent has returned, so PlayOnStart counts here because the
  // start happens in a later frame. Each call adds a root of its own, which lets one test hold
  // several components.
  UISound& make(std::vector<int32_t> positions, float delay = 0,
                float repeat = std::numeric_limits<float>::infinity(), bool playOnStart = false) {
    SceneNode& n = rt->createRoot("Nuko");
    UISound& s = n.addComponent<UISound>();
    s.soundData = effects;
    s.soundIndex = std::move(positions);
    s.Delay = delay;
    s.Repeat = repeat;
    s.PlayOnStart = playOnStart;
    return s;
  }
};

TEST_F(UISoundTest, PlayOnStartWithADelayPlaysOnceAfterTheFirstFrame) {
  make({1}, 2, std::numeric_limits<float>::infinity(), true);
  rt->runFrame();
  double start = rt->clock().time();
  // Ends 0.04 s before the delay is over. The next 10 s would reveal a second play if infinity
  // were taken as an interval.
  rt->runFor(1.96);
  EXPECT_TRUE(heard().empty());
  rt->runFor(10);
  expectTimes(timesOf("blink"), {start + 2});
}

TEST_F(UISoundTest, OneTimedPlayForEveryRepeatThatIsNotAPositiveInterval) {
  const float repeats[] = {std::numeric_limits<float>::infinity(), 0, -5,
                           -std::numeric_limits<float>::infinity()};
  for (float repeat : repeats) {
    rt->trace().clear();
    // Components of earlier rounds stay in the scene, so a late repeat from one of them would also
    // show up in this round's times.
    UISound& s = make({2}, 1, repeat);
    rt->runFrame();
    double start = rt->clock().time();
    s.Restart();
    rt->runFor(20);
    expectTimes(timesOf("rub"), {start + 1});
    EXPECT_TRUE(rt->log().entries().empty()) << repeat;
  }
}

TEST_F(UISoundTest, ARepeatKeepsPlayingUntilStopAndStopLetsTheSoundFinish) {
  UISound& s = make({4}, 0, 5, true);  // yawn lasts 3 s
  rt->runFrame();
  double start = rt->clock().time();
  // Half a second into the fourth yawn, which lasts until start + 18, so Stop meets a sound that
  // is still playing.
  runUntil(start + 15.5);
  expectTimes(timesOf("yawn"), {start, start + 5, start + 10, start + 15});
  s.Stop();
  EXPECT_TRUE(stopped().empty());  // the one playing goes on
  runUntil(start + 30);
  EXPECT_EQ(timesOf("yawn").size(), 4u);
  EXPECT_EQ(stopped("ended"), std::vector<std::string>(4, "yawn"));
}

TEST_F(UISoundTest, RestartTwiceGivesTwoSeries) {
  UISound& s = make({1}, 2, 4);
  rt->runFrame();
  double start = rt->clock().time();
  s.Restart();
  runUntil(start + 1);
  s.Restart();
  runUntil(start + 11.5);
  // The first series gives 2, 6 and 10, the second, begun a second later, 3, 7 and 11: Restart
  // does not cancel the series before it.
  expectTimes(timesOf("blink"),
              {start + 2, start + 3, start + 6, start + 7, start + 10, start + 11});
}

TEST_F(UISoundTest, PlayByIndexTakesThatEntryAndNothingOutsideTheList) {
  struct Case {
    int32_t index;
    const char* clip;  // nullptr: nothing is heard
  };
  // The index picks a place in soundIndex, counted from 0, and the value there is the bank
  // position: index 3 holds 4, the yawn. Index 4 is one past the end.
  const Case cases[] = {{3, "yawn"}, {0, "blink"}, {4, nullptr}, {-1, nullptr}};
  UISound& s = make({1, 2, 3, 4});
  rt->runFrame();
  for (const Case& c : cases) {
    rt->trace().clear();
    s.Play(c.index);
    rt->runFrame();
    if (c.clip) {
      ASSERT_EQ(heard().size(), 1u) << c.index;
      EXPECT_EQ(heard()[0].clip, c.clip);
    } else {
      EXPECT_TRUE(heard().empty()) << c.index;
    }
    SSoundManager::GetInstance().stopAllSFX();
  }
}

TEST_F(UISoundTest, NothingIsHeardForAnEmptyListOrAPositionTheBankDoesNotReturn) {
  UISound& empty = make({}, 0, 1, true);
  // Bank positions count from 1, so 0 is not the first sound.
  UISound& outside = make({0, 6, -2}, 0, 1, true);
  UISound& noBank = make({1}, 0, 1, true);
  noBank.soundData.reset();
  rt->runFrame();
  rt->runFor(3);
  empty.Play();
  outside.Play();
  empty.Play(0);
  EXPECT_TRUE(heard().empty());
  EXPECT_TRUE(rt->log().entries().empty());
}

TEST_F(UISoundTest, PlayDrawsAmongTheEntriesAndLoopsWhenAsked) {
  UISound& s = make({1, 5});
  s.PlayOnLoop = true;
  rt->runFrame();
  std::set<std::string> clips;
  // With an even draw, the chance that one of the two entries never comes up in 30 plays is 1 in
  // 2^29.
  for (int i = 0; i < 30; ++i) {
    s.Play();
    rt->runFrame();
    for (const Heard& h : heard()) {
      clips.insert(h.clip);
      EXPECT_TRUE(h.loop);
    }
    SSoundManager::GetInstance().stopAllSFX();
  }
  EXPECT_EQ(clips, (std::set<std::string>{"blink", "yuhu"}));
}

TEST_F(UISoundTest, PlayOnDeactivatePlaysOnceWhileTheNodeIsOff) {
  UISound& s = make({3});
  s.PlayOnDeactivate = true;
  rt->runFrame();
  s.node().setActive(false);
  rt->runFrames(2);
  ASSERT_EQ(heard().size(), 1u);
  EXPECT_EQ(heard()[0].clip, "wake");
  // Leaves time for a repeat, which must not come.
  rt->runFor(5);
  EXPECT_EQ(heard().size(), 1u);
}

TEST_F(UISoundTest, ScenesAuthorAnInfiniteRepeat) {
  EXPECT_EQ(repeatInterval(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(repeatInterval(-1), 0);
  EXPECT_EQ(repeatInterval(5), 5);
  // JSON has no number for infinity, so the default is written as a string.
  Json written = classInfoOf<UISound>().field("Repeat")->write(UISound());
  EXPECT_EQ(written, "Infinity");
}

}  // namespace
}  // namespace nuko::test
