/*
 * Runs coroutines owned by a component and checks when they resume, what ends them and what
 * happens when one throws. Stepper records a step number and the clock time at each resumption,
 * and the fixture fixes the frame rate at 25, so each frame adds 0.04 seconds and the expected
 * times are exact multiples of that.
 */
#include <gtest/gtest.h>

#include "platform/TestComponents.h"

namespace nuko::test {
namespace {

class Stepper : public ComponentOf<Stepper> {
 public:
  std::vector<std::pair<int, double>> marks;  // (step, time)
  static void describe(ClassBuilder<Stepper>& b) { b.kind("Stepper"); }

  FrameRoutine perFrame(int steps) {
    for (int i = 0; i < steps; ++i) {
      marks.emplace_back(i, runtime().clock().time());
      co_await nextFrame();
    }
    // A step of -1 marks that the loop ran to its end.
    marks.emplace_back(-1, runtime().clock().time());
  }
  FrameRoutine waits() {
    marks.emplace_back(0, runtime().clock().time());
    co_await waitSeconds(0.1);
    marks.emplace_back(1, runtime().clock().time());
    co_await waitSeconds(0);
    marks.emplace_back(2, runtime().clock().time());
  }
  FrameRoutine throws() {
    co_await nextFrame();
    throw std::runtime_error("broken routine");
  }
};

class FrameRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.clock().setTargetFrameRate(25);
    node = &rt.createRoot("N");
    s = &node->addComponent<Stepper>();
  }
  Runtime rt;
  // Both pointers refer to objects held by the Runtime and dangle once the node has been destroyed
  // and its frame has ended.
  SceneNode* node = nullptr;
  Stepper* s = nullptr;
};

TEST_F(FrameRoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
  // Step 0 is recorded inside startRoutine, step 1 in the first frame at 0.04 and the end mark in
  // the second at 0.08. The third frame adds nothing.
  s->startRoutine(s->perFrame(2));
  ASSERT_EQ(s->marks.size(), 1u);
  rt.runFrame();
  rt.runFrame();
  rt.runFrame();
  ASSERT_EQ(s->marks.size(), 3u);
  EXPECT_NEAR(s->marks[1].second, 0.04, 1e-9);
  EXPECT_EQ(s->marks[2].first, -1);
  EXPECT_NEAR(s->marks[2].second, 0.08, 1e-9);
}

TEST_F(FrameRoutineTest, WaitsInScaledSecondsAndZeroMeansTheNextFrame) {
  s->startRoutine(s->waits());
  rt.runFor(1);
  ASSERT_EQ(s->marks.size(), 3u);
  EXPECT_NEAR(s->marks[1].second, 0.12, 1e-9);  // first frame at or after 0.1
  EXPECT_NEAR(s->marks[2].second, 0.16, 1e-9);
}

TEST_F(FrameRoutineTest, EndsWhenItsNodeIsDeactivatedAndIsNotResumedLater) {
  s->startRoutine(s->perFrame(100));
  rt.runFrames(2);
  // By now there are three marks, one from the start and one for each frame. Five more frames must
  // not add to them, although the node is active again.
  node->setActive(false);
  node->setActive(true);
  rt.runFrames(5);
  EXPECT_EQ(s->marks.size(), 3u);
}

TEST_F(FrameRoutineTest, DoesNotStartOnAnInactiveNodeNorOnAChildOfOne) {
  SceneNode& child = node->createChild("Child");
  Stepper& inChild = child.addComponent<Stepper>();
  // Switching off either the parent or the child makes the child inactive in the hierarchy. The
  // start is then refused with id 0, and it is not kept for later: reactivating the node yields no
  // marks.
  for (SceneNode* off : {node, &child}) {
    node->setActive(true);
    child.setActive(true);
    off->setActive(false);
    EXPECT_EQ(inChild.startRoutine(inChild.perFrame(100)), 0u) << off->name();
    rt.runFrames(2);
    off->setActive(true);
    rt.runFrames(2);
    EXPECT_TRUE(inChild.marks.empty()) << off->name();
  }
}

TEST_F(FrameRoutineTest, DisablingTheComponentAloneKeepsItRunning) {
  s->startRoutine(s->perFrame(100));
  s->setEnabled(false);
  rt.runFrames(3);
  // One mark from the start and three from the frames: only the node's state matters to a routine.
  EXPECT_EQ(s->marks.size(), 4u);
}

TEST_F(FrameRoutineTest, EndsWithItsComponentAndAnErrorIsLogged) {
  s->startRoutine(s->throws());
  // The throw happens when the routine is resumed by a frame, so the error must end up in the log
  // instead of leaving runFrame.
  rt.runFrames(2);
  EXPECT_TRUE(rt.log().contains("broken routine"));
  s->startRoutine(s->perFrame(100));
  node->destroy();
  rt.runFrames(3);  // the routine's frame is freed with the component
  EXPECT_TRUE(rt.roots().empty());
}

}  // namespace
}  // namespace nuko::test
