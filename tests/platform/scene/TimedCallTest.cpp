/*
 * Checks calls scheduled by method name on a component: when they run, how they repeat and what
 * ends them. The clock is fixed at 25 frames a second, so a test counts frames to reach a known
 * time and then reads the Recorder's hits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/TestComponents.h"

namespace nuko::test {
namespace {

class TimedCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.clock().setTargetFrameRate(25);  // 0.04 s a frame
    node = &rt.createRoot("N");
    rec = &node->addComponent<Recorder>();
  }
  Runtime rt;
  SceneNode* node = nullptr;
  Recorder* rec = nullptr;
};

TEST_F(TimedCallTest, OnceAfterItsDelayOnScaledTime) {
  // 0.1 s falls between the second and third frames, so the call comes in the third.
  rec->timedCall("Hit", 0.1);
  rt.runFrames(2);  // 0.08 s
  EXPECT_EQ(rec->hits, 0);
  rt.runFrame();  // 0.12 s
  EXPECT_EQ(rec->hits, 1);
  rt.runFrames(10);
  EXPECT_EQ(rec->hits, 1);
  EXPECT_FALSE(rec->hasTimedCall("Hit"));
}

TEST_F(TimedCallTest, TimeScaleStretchesTheDelay) {
  rt.clock().setTimeScale(0.5);
  rec->timedCall("Hit", 0.1);
  rt.runFrames(4);  // 0.08 s scaled
  EXPECT_EQ(rec->hits, 0);
  rt.runFrames(2);
  EXPECT_EQ(rec->hits, 1);
}

TEST_F(TimedCallTest, RepeatsAtItsIntervalUntilCancelled) {
  // A delay of 0 makes the first call at the start, so one second holds 1.0 / 0.2 + 1 = 6 calls.
  rec->timedCall("Hit", 0.0, 0.2);
  rt.runFor(1.0);
  EXPECT_EQ(rec->hits, 6);  // at 0, 0.2, 0.4, 0.6, 0.8 and 1.0
  rec->cancelTimedCall("Hit");
  rt.runFor(1.0);
  EXPECT_EQ(rec->hits, 6);
}

TEST_F(TimedCallTest, ZeroNegativeAndInfiniteIntervalsMeanOnce) {
  for (double interval : {0.0, -1.0, std::numeric_limits<double>::infinity()}) {
    // The same recorder serves all three intervals.
    rec->hits = 0;
    rec->timedCall("Hit", 0.05, interval);
    rt.runFor(1.0);
    EXPECT_EQ(rec->hits, 1) << interval;
  }
}

TEST_F(TimedCallTest, KeepsRunningWhileInactiveAndEndsWithTheComponent) {
  rec->timedCall("Hit", 0.1, 0.1);
  node->setActive(false);
  rt.runFor(0.5);
  // About five calls fall due in 0.5 s; asking for four leaves room for rounding at the last.
  EXPECT_GE(rec->hits, 4);
  Ref<Recorder> ref(rec);
  node->destroy();
  rt.runFrame();
  EXPECT_FALSE(ref);
  rt.runFor(0.5);  // nothing left to call: must not touch freed memory
}

TEST_F(TimedCallTest, CancelAllAndUnknownName) {
  rec->timedCall("Hit", 0.1);
  rec->timedCall("Hit", 0.2);
  rec->cancelTimedCalls();
  rec->timedCall("Nope", 0.1);
  // Counted before any frame runs: the unknown name is reported when it is scheduled.
  EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
  rt.runFor(1);
  EXPECT_EQ(rec->hits, 0);
}

TEST_F(TimedCallTest, ACallScheduledByATimedCallWaitsForALaterFrame) {
  class Chain : public ComponentOf<Chain> {
   public:
    int n = 0;
    static void describe(ClassBuilder<Chain>& b) {
      b.kind("Chain");
      b.method<&Chain::Step>("Step");
    }
    void Step() {
      ++n;
      // Were this served in the same frame, the frame would never end; instead three frames give
      // three steps.
      timedCall("Step", 0);
    }
  };
  auto& chain = node->addComponent<Chain>();
  chain.timedCall("Step", 0);
  rt.runFrames(3);
  EXPECT_EQ(chain.n, 3);
}

}  // namespace
}  // namespace nuko::test
