/*
 * Tests the camera that moves the strip of frames, 520 units to the left per frame, and announces
 * each new number on a class-wide event. The ears on the strip write what they hear to one shared
 * list, heard(), and the probe notes position and gliding state step by step. JumpTo and JumpNext
 * move at once while GotoNext glides, and calls made during a glide are dropped. Because list and
 * event are shared, tests clear the list before the part they check. The last two tests drive the
 * event without a camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "story/MovieCameraAnimation.h"
#include "story/StoryStage.h"

namespace nuko::test {
namespace {

// An ear logs its tag and the number heard, so "A:1" means that A was told of frame 1.
json ear(const std::string& name) {
  return {{"name", name}, {"components", {{{"kind", "FrameEar"}, {"tag", name}}}}};
}

class CameraTest : public ::testing::Test {
 protected:
  void open(float lerp = 1) {
    ASSERT_TRUE(
        stage.load(json::array({stripNode(json::array({ear("A"), ear("B")}), lerp),
                                {{"name", "Probe"}, {"components", {{{"kind", "GlideProbe"}}}}}})))
        << stage.logText();
    stage.runtime().runFrame();  // the camera's first frame: JumpTo(0)
  }
  StoryStage stage;
};

TEST_F(CameraTest, FirstFrameJumpsToFrameZeroOnceTheFramesHaveJoined) {
  open();
  EXPECT_EQ(heard(), (std::vector<std::string>{"A:0", "B:0"}));
  EXPECT_EQ(stage.camera().currentFramePosition, 0);
  EXPECT_EQ(stage.stripAt(), (Vec2{0, 50}));
}

// The second call comes at 0.5 s of a one-second glide and is lost. Were it queued, the 1.5 s run
// would have announced frame 2.
TEST_F(CameraTest, GotoNextTwiceInOneGlideMovesOneFrame) {
  open();
  heard().clear();
  stage.camera().GotoNext();
  stage.runtime().runFor(0.5);
  stage.camera().GotoNext();
  stage.runtime().runFor(1);
  EXPECT_EQ(heard(), (std::vector<std::string>{"A:1", "B:1"}));
  EXPECT_EQ(stage.camera().currentFramePosition, 1);
  EXPECT_EQ(stage.stripAt(), (Vec2{-520, 50}));
}

TEST_F(CameraTest, JumpsDuringAGlideAreDroppedNotQueued) {
  struct Case {
    const char* name;
    void (*call)(MovieCameraAnimation&);
  };
  for (Case c : {Case{"JumpTo", [](MovieCameraAnimation& m) { m.JumpTo(5); }},
                 Case{"JumpNext", [](MovieCameraAnimation& m) { m.JumpNext(); }}}) {
    SCOPED_TRACE(c.name);
    StoryStage s;
    ASSERT_TRUE(s.load(json::array({stripNode(json::array({ear("A")}))})));
    s.runtime().runFrame();
    s.camera().GotoNext();
    s.runtime().runFor(0.3);
    heard().clear();
    // The place is noted in mid-glide, so a jump that moved the strip at once would be seen even
    // if it announced nothing.
    Vec2 mid = s.stripAt();
    c.call(s.camera());
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(s.stripAt(), mid);
    // The number is already 1 although the glide to frame 1 still runs: it changes at the start of
    // the move, not at its end.
    EXPECT_EQ(s.camera().currentFramePosition, 1);
    s.runtime().runFor(1);
    EXPECT_TRUE(heard().empty()) << "nothing was queued";
    EXPECT_EQ(s.stripAt(), (Vec2{-520, 50}));
  }
}

TEST_F(CameraTest, JumpsAnnounceTheNewNumberBeforeTheStripMoves) {
  open();
  // Listeners see the new number while the strip still stands at the old place.
  struct Case {
    const char* name;
    void (*call)(MovieCameraAnimation&);
    int32_t expected;
  };
  // The cases run on one stage and build on each other: JumpNext expects 4 because JumpTo(3) came
  // before it. Numbers outside the strip are taken as they are, so -2 puts it at 1040 and 40 at
  // -20800.
  for (Case c : {Case{"JumpTo(3)", [](MovieCameraAnimation& m) { m.JumpTo(3); }, 3},
                 Case{"JumpNext", [](MovieCameraAnimation& m) { m.JumpNext(); }, 4},
                 Case{"JumpTo(-2)", [](MovieCameraAnimation& m) { m.JumpTo(-2); }, -2},
                 Case{"JumpTo(40)", [](MovieCameraAnimation& m) { m.JumpTo(40); }, 40}}) {
    SCOPED_TRACE(c.name);
    heard().clear();
    Vec2 before = stage.stripAt();
    c.call(stage.camera());
    EXPECT_EQ(heard(), (std::vector<std::string>{"A:" + std::to_string(c.expected),
                                                 "B:" + std::to_string(c.expected)}));
    EXPECT_EQ(stage.camera().currentFramePosition, c.expected);
    EXPECT_EQ(stage.stripAt(), (Vec2{-520.0f * c.expected, 50}));
    EXPECT_NE(stage.stripAt(), before);
  }
}

TEST_F(CameraTest, TheEventCarriesTheNextNumberAfterGotoNext) {
  open();
  stage.camera().JumpTo(3);
  heard().clear();
  stage.camera().GotoNext();
  EXPECT_EQ(heard(), (std::vector<std::string>{"A:4", "B:4"}));
  // Raised before the strip moves: it still stands at frame 3.
  EXPECT_EQ(stage.stripAt(), (Vec2{-1560, 50}));
}

// Glides from frame 2 to 3, that is from -1040 to -1560. A duration of zero or less must end at
// the first step after the start.
TEST_F(CameraTest, GlideEndsAtTheFirstFixedStepAtLeastItsDurationLaterExactlyAtTheEnd) {
  struct Case {
    float duration;
    double endsAfter;  // seconds from the start to the last gliding step
  };
  for (Case c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{0, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.duration);
    StoryStage s;
    ASSERT_TRUE(
        s.load(json::array({stripNode(json::array(), c.duration),
                            {{"name", "Probe"}, {"components", {{{"kind", "GlideProbe"}}}}}})));
    s.runtime().clock().setTargetFrameRate(60);
    s.runtime().runFrames(3);  // 0.05 s: the glide starts between fixed steps
    s.camera().JumpTo(2);
    auto& probe = s.get<GlideProbe>("Probe");
    // Drops the steps of the jump and before, so that every recorded step belongs to the glide or
    // follows it.
    probe.steps.clear();
    double started = s.runtime().clock().time();
    s.camera().GotoNext();
    s.runtime().runFor(c.endsAfter + 0.5);
    bool ended = false;
    for (const auto& step : probe.steps) {
      // Checked on all steps, also those after the end, since dividing by a duration of 0 could
      // yield a NaN place.
      EXPECT_FALSE(std::isnan(step.position.x));
      if (ended) continue;
      // Both sides are rounded to whole nanoseconds, so that a step due at exactly 1 s is not
      // judged early when its time comes out as 0.9999999999.
      bool due = std::round((step.time - started) * 1e9) >= std::round(c.endsAfter * 1e9);
      EXPECT_EQ(step.lerping, !due) << "step at " << step.time;
      if (due) {
        EXPECT_EQ(step.position, (Vec2{-1560, 50})) << "exactly at the end";
        ended = true;
      } else {
        EXPECT_GT(step.position.x, -1560);
        EXPECT_LE(step.position.x, -1040);
      }
    }
    EXPECT_TRUE(ended);
  }
}

TEST_F(CameraTest, GlideProgressComesFromTheClockNotTheStepCount) {
  open();
  auto& probe = stage.get<GlideProbe>("Probe");
  double started = stage.runtime().clock().time();
  probe.steps.clear();
  stage.camera().GotoNext();
  stage.runtime().runFor(0.5);
  ASSERT_FALSE(probe.steps.empty());
  const auto& last = probe.steps.back();
  // Uses the time of the last recorded step instead of the 0.5 s asked for, as the final step may
  // fall a little before it. Progress is linear: at 0.48 s the strip would stand at -249.6.
  float t = static_cast<float>(last.time - started);
  EXPECT_NEAR(last.position.x, -520 * t, 1e-3);
}

// The class-wide event on its own: order of joining, leaving the last equal
// entry, raising with none.
TEST(CurrentFrameChangeEventTest, ListenersRunInJoiningOrderAndLeaveRemovesTheLastEqualEntry) {
  Runtime rt;
  heard().clear();
  auto& root = rt.createRoot("Ears");
  auto& a = root.createChild("A").addComponent<FrameEar>();
  a.tag = "A";
  auto& b = root.createChild("B").addComponent<FrameEar>();
  b.tag = "B";
  auto& ev = MovieCameraAnimation::OnCurrentFrameChange;
  ev.clear();
  auto aOther = currentFrameChangeDelegate::of<&FrameEar::Other>(a);
  // A joins twice and is called twice, once in each place. self() stands for the ear's Heard on
  // that object, which is why the delegate made anew below equals it.
  ev.join(a.self());
  ev.join(b.self());
  ev.join(aOther);
  ev.join(a.self());
  ev.raise(7);
  EXPECT_EQ(heard(), (std::vector<std::string>{"A:7", "B:7", "A other:7", "A:7"}));
  heard().clear();
  // Of A's two equal entries the later one goes, so A keeps its place ahead of B.
  ev.leave(currentFrameChangeDelegate::of<&FrameEar::Heard>(a));  // made anew: still equal
  ev.raise(8);
  EXPECT_EQ(heard(), (std::vector<std::string>{"A:8", "B:8", "A other:8"}));
  heard().clear();
  ev.leave(b.self());
  ev.leave(b.self());  // nothing left to remove
  ev.leave(aOther);
  ev.leave(a.self());
  EXPECT_EQ(ev.listenerCount(), 0u);
  ev.raise(9);  // with none: nothing
  EXPECT_TRUE(heard().empty());
}

// The event outlives any one runtime, and constructing a Runtime empties it. Listeners therefore
// have to join after their runtime is made.
TEST(CurrentFrameChangeEventTest, AListenerLeavingDuringARaiseIsSkippedAndEachRuntimeStartsEmpty) {
  {
    Runtime rt;
    heard().clear();
    auto& root = rt.createRoot("Ears");
    auto& a = root.createChild("A").addComponent<FrameEar>();
    a.tag = "A";
    auto& b = root.createChild("B").addComponent<FrameEar>();
    b.tag = "B";
    // A's node going away takes B's with it before B is called.
    struct Remover : ComponentOf<Remover> {
      static void describe(ClassBuilder<Remover>& bb) { bb.kind("StoryTestRemover"); }
      Ref<SceneNode> victim;
      // Called between A and B, this hides B's node in the middle of the raise. B must then not be
      // called, and its entry is gone afterwards, leaving 2 of the 3 listeners.
      void Go(int32_t) { victim->setActive(false); }
    };
    auto& r = root.createChild("R").addComponent<Remover>();
    r.victim = &b.node();
    auto& ev = MovieCameraAnimation::OnCurrentFrameChange;
    ev.clear();
    ev.join(a.self());
    ev.join(currentFrameChangeDelegate::of<&Remover::Go>(r));
    ev.join(b.self());
    ev.raise(1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"A:1"}));
    EXPECT_EQ(ev.listenerCount(), 2u);
    // The first runtime is still alive here with its two listeners joined, so the count of 0 comes
    // from the new one's start and not from the old one's end.
    Runtime fresh;  // starts as a new process would
    EXPECT_EQ(ev.listenerCount(), 0u);
  }
}

}  // namespace
}  // namespace nuko::test
