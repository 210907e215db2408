/*
 * Checks a manager that calls a named method on a node after a delay, using receivers that write
 * what they heard, with the frame number, into one shared list. Time advances in frames of 0.04 s,
 * so the frame of a call follows from dividing its delay by that step and rounding up. A pass over
 * the pending records goes from the newest to the oldest, which fixes the order in the expected
 * lists. Some receivers call back into the manager during a pass, to pin down what cancelling,
 * pausing and scheduling do there.
 */
#include <gtest/gtest.h>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "services/SInvokeManager.h"

namespace nuko::test {
namespace {

// What the receivers saw, in order: "<tag>:<method>@<frame>".
std::vector<std::string>& calls() {
  // The list outlives a single test, so SetUp has to clear it before new calls are compared.
  static std::vector<std::string> c;
  return c;
}

class Receiver : public ComponentOf<Receiver> {
 public:
  std::string tag = "?";
  ValueListPtr lastArray;

  static void describe(ClassBuilder<Receiver>& b) {
    b.kind("InvokeReceiver");
    b.method<&Receiver::Ping>("Ping");
    b.method<&Receiver::Take>("Take");
    b.method<&Receiver::ScheduleAgain>("ScheduleAgain");
    b.method<&Receiver::CancelAll>("CancelAll");
    b.method<&Receiver::CancelThenSchedule>("CancelThenSchedule");
    b.method<&Receiver::Pause>("Pause");
  }
  void note(const char* what) {
    calls().push_back(tag + ":" + what + "@" + std::to_string(runtime().clock().frameCount()));
  }
  void Ping() { note("Ping"); }
  void Take(ValueListPtr array) {
    lastArray = std::move(array);
    note("Take");
  }
  void ScheduleAgain() {
    note("ScheduleAgain");
    SInvokeManager::GetInstance().invokeMethod(node(), "Ping", 0);
  }
  void CancelAll() {
    note("CancelAll");
    SInvokeManager::GetInstance().cancelInvoke();
  }
  void CancelThenSchedule() {
    note("CancelThenSchedule");
    SInvokeManager::GetInstance().cancelInvoke();
    SInvokeManager::GetInstance().invokeMethod(node(), "Ping", 0.1f);
  }
  void Pause() {
    note("Pause");
    SInvokeManager::GetInstance().pauseInvoke();
  }
};

class SInvokeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    rt.clock().setTargetFrameRate(25);  // 0.04 s a frame
    a = &make("A");
    b = &make("B");
    c = &make("C");
    manager = &SInvokeManager::GetInstance();
  }
  SceneNode& make(const std::string& tag) {
    SceneNode& n = rt.createRoot(tag);
    n.addComponent<Receiver>().tag = tag;
    return n;
  }
  using Calls = std::vector<std::string>;

  Runtime rt;
  SceneNode* a = nullptr;
  SceneNode* b = nullptr;
  SceneNode* c = nullptr;
  SInvokeManager* manager = nullptr;
};

TEST_F(SInvokeManagerTest, LivesOnItsOwnKeptNodeAndIsMadeAgainWhenItGoes) {
  SceneNode& node = manager->node();
  EXPECT_EQ(node.name(), "SInvokeManager");
  EXPECT_EQ(node.parent(), nullptr);
  EXPECT_TRUE(node.keptAcrossScenes());
  EXPECT_EQ(&SInvokeManager::GetInstance(), manager);
  EXPECT_TRUE(manager->pending().empty());
  EXPECT_FALSE(manager->running());

  node.destroy();
  // A new manager must be there straight away, before a frame has run; after the frame the name
  // must lead to the new node.
  SInvokeManager& again = SInvokeManager::GetInstance();
  EXPECT_NE(&again, manager);
  rt.runFrame();
  EXPECT_EQ(rt.find("SInvokeManager"), &again.node());
  EXPECT_EQ(&SInvokeManager::GetInstance(), &again);
}

TEST_F(SInvokeManagerTest, CallsAfterItsDelayOnScaledTime) {
  // 0.1 s is used up in the third step of 0.04 s: 0.06 and 0.02 are left after the first two, and
  // the third goes below zero.
  manager->invokeMethod(*a, "Ping", 0.1f);
  EXPECT_TRUE(manager->running());
  rt.runFrames(2);  // 0.08 s
  EXPECT_TRUE(calls().empty());
  rt.runFrame();
  EXPECT_EQ(calls(), (Calls{"A:Ping@3"}));
  EXPECT_TRUE(manager->pending().empty());
  rt.runFrames(5);
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(SInvokeManagerTest, CallsDueInOneFrameGoNewestFirst) {
  manager->invokeMethod(*a, "Ping", 0.1f);
  manager->invokeMethod(*b, "Ping", 0.1f);
  // 0.05 s runs out in frame 2 and 0.1 s in frame 3. A and B tie there, and B goes first because
  // it was scheduled later.
  manager->invokeMethod(*c, "Ping", 0.05f);
  rt.runFrames(3);
  EXPECT_EQ(calls(), (Calls{"C:Ping@2", "B:Ping@3", "A:Ping@3"}));
}

TEST_F(SInvokeManagerTest, ZeroOrNegativeDelaysWaitForTheNextPass) {
  manager->invokeMethod(*a, "Ping", 0);
  // A delay of -3 brings B no earlier call than 0 brings A: both wait for the frame, and B leads
  // because its record is newer.
  manager->invokeMethod(*b, "Ping", -3);
  EXPECT_TRUE(calls().empty());
  rt.runFrame();
  EXPECT_EQ(calls(), (Calls{"B:Ping@1", "A:Ping@1"}));
}

TEST_F(SInvokeManagerTest, TimeScaleZeroFreezesEveryCountdown) {
  manager->invokeMethod(*a, "Ping", 0.1f);
  manager->invokeMethod(*b, "Ping", 2.0f);
  rt.clock().setTimeScale(0);
  // The frame counter goes on while scaled time stands still, so the three steps that 0.1 s needs
  // end at frame 103.
  rt.runFrames(100);
  EXPECT_TRUE(calls().empty());
  ASSERT_EQ(manager->pending().size(), 2u);
  EXPECT_FLOAT_EQ(manager->pending()[0].delay, 0.1f);
  EXPECT_FLOAT_EQ(manager->pending()[1].delay, 2.0f);
  rt.clock().setTimeScale(1);
  rt.runFrames(3);
  EXPECT_EQ(calls(), (Calls{"A:Ping@103"}));
}

TEST_F(SInvokeManagerTest, SchedulingAfterAPauseRestartsEveryRecord) {
  manager->invokeMethod(*a, "Ping", 0.1f);
  rt.runFrame();
  manager->pauseInvoke();
  rt.runFrames(10);
  EXPECT_TRUE(calls().empty());
  EXPECT_NEAR(manager->pending()[0].delay, 0.06f, 1e-6);
  // Scheduling B also lifts the pause for A. Frame 1 left A 0.06 s and frames 2 to 11 took
  // nothing, so A is due in frame 13; B's full 0.1 s ends in frame 14.
  manager->invokeMethod(*b, "Ping", 0.1f);
  rt.runFrames(3);
  EXPECT_EQ(calls(), (Calls{"A:Ping@13", "B:Ping@14"}));
}

TEST_F(SInvokeManagerTest, ResumeWithAnyNameRestartsAll) {
  manager->invokeMethod(*a, "Ping", 0.05f);
  manager->invokeMethod(*b, "Take", 0.05f);
  manager->pauseInvoke();
  rt.runFrames(5);
  EXPECT_TRUE(calls().empty());
  // The name does not choose among the records: both go on, and their 0.05 s ends two frames after
  // the five paused ones.
  manager->resumeInvoke("NoRecordHasThisName");
  rt.runFrames(2);
  EXPECT_EQ(calls(), (Calls{"B:Take@7", "A:Ping@7"}));
}

TEST_F(SInvokeManagerTest, CancelDuringAPauseLeavesItPaused) {
  manager->invokeMethod(*a, "Ping", 0.05f);
  manager->pauseInvoke();
  manager->cancelInvoke();
  EXPECT_TRUE(manager->pending().empty());
  EXPECT_FALSE(manager->running());
  rt.runFrames(5);
  EXPECT_TRUE(calls().empty());
}

TEST_F(SInvokeManagerTest, ARecordOfADestroyedNodeIsDroppedSilently) {
  manager->invokeMethod(*a, "Ping", 0.05f);
  manager->invokeMethod(*b, "Ping", 0.05f);
  manager->invokeMethod(*c, "Ping", 0.05f);
  b->destroy();
  rt.runFrames(3);
  EXPECT_EQ(calls(), (Calls{"C:Ping@2", "A:Ping@2"}));
  EXPECT_TRUE(manager->pending().empty());
  EXPECT_TRUE(rt.log().entries().empty());
}

TEST_F(SInvokeManagerTest, TheParametersArrayIsHandedOverWhole) {
  auto array = std::make_shared<const ValueList>(ValueList{Value(3), Value("three")});
  manager->invokeMethod(*a, "Take", 0, array);
  manager->invokeMethod(*b, "Take", 0);         // absent: an empty array
  manager->invokeMethod(*c, "Ping", 0, array);  // a receiver without a parameter
  rt.runFrame();
  // Comparing the pointers shows that the receiver got the very list that was passed, not a copy.
  EXPECT_EQ(a->getComponent<Receiver>()->lastArray, array);
  ASSERT_NE(b->getComponent<Receiver>()->lastArray, nullptr);
  EXPECT_TRUE(b->getComponent<Receiver>()->lastArray->empty());
  EXPECT_EQ(calls(), (Calls{"C:Ping@1", "B:Take@1", "A:Take@1"}));
}

TEST_F(SInvokeManagerTest, ACallScheduledByAFiredMethodWaitsForTheNextFrame) {
  manager->invokeMethod(*a, "ScheduleAgain", 0.04f);
  manager->invokeMethod(*b, "Ping", 0.04f);
  // B is newer and fires first, then A's method adds a record. Its delay is still exactly 0 after
  // the pass, and it fires in frame 2.
  rt.runFrame();
  EXPECT_EQ(calls(), (Calls{"B:Ping@1", "A:ScheduleAgain@1"}));
  ASSERT_EQ(manager->pending().size(), 1u);
  EXPECT_EQ(manager->pending()[0].delay, 0);  // not counted down in that pass
  rt.runFrame();
  EXPECT_EQ(calls().back(), "A:Ping@2");
  EXPECT_TRUE(manager->pending().empty());
}

TEST_F(SInvokeManagerTest, ACancelFromAFiredMethodEndsThePass) {
  manager->invokeMethod(*a, "Ping", 0.04f);
  manager->invokeMethod(*b, "CancelAll", 0.04f);
  manager->invokeMethod(*c, "Ping", 0.04f);
  // The pass goes C, B, A. B's cancel empties the list in the middle of it, so A must not be
  // reached although it was due in the same frame.
  rt.runFrame();
  EXPECT_EQ(calls(), (Calls{"C:Ping@1", "B:CancelAll@1"}));
  EXPECT_TRUE(manager->pending().empty());
  rt.runFrames(5);
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(SInvokeManagerTest, CallsScheduledAfterACancelInThePassStay) {
  manager->invokeMethod(*a, "Ping", 0.04f);
  manager->invokeMethod(*b, "CancelThenSchedule", 0.04f);
  // B runs before the older A, so its cancel removes A's call. The record it adds next keeps its
  // full 0.1 s in this pass and ends three frames later, in frame 4.
  rt.runFrame();
  ASSERT_EQ(manager->pending().size(), 1u);
  EXPECT_EQ(manager->pending()[0].method, "Ping");
  EXPECT_FLOAT_EQ(manager->pending()[0].delay, 0.1f);
  rt.runFrames(3);
  EXPECT_EQ(calls(), (Calls{"B:CancelThenSchedule@1", "B:Ping@4"}));
}

TEST_F(SInvokeManagerTest, APauseFromAFiredMethodTakesEffectNextFrame) {
  manager->invokeMethod(*a, "Ping", 0.04f);
  manager->invokeMethod(*b, "Pause", 0.04f);
  manager->invokeMethod(*c, "Ping", 0.2f);
  // C, B and A are handled in that order. The pause from B does not stop A in the same pass, and C
  // has already gone from 0.2 to 0.16 s; it is the one record left, hence index 0.
  rt.runFrame();
  EXPECT_EQ(calls(), (Calls{"B:Pause@1", "A:Ping@1"}));
  EXPECT_NEAR(manager->pending()[0].delay, 0.16f, 1e-6);  // counted in that pass
  rt.runFrames(10);
  EXPECT_NEAR(manager->pending()[0].delay, 0.16f, 1e-6);
}

TEST_F(SInvokeManagerTest, TheRecordKeepsWhatItWasGiven) {
  mapInvoke m(a, "Ping", 1.5f, nullptr);
  EXPECT_EQ(m.method, "Ping");
  EXPECT_EQ(m.parent.get(), a);
  EXPECT_EQ(m.methodId, Name("Ping"));
  EXPECT_FLOAT_EQ(m.setD(0.25f).delay, 0.25f);
  EXPECT_FLOAT_EQ(m.delay, 0.25f);
}

// Does without the fixture, whose SetUp would already make a manager. The inner scope ends the
// first runtime, and the second must not find the manager that lived in it.
TEST(SInvokeManagerServiceTest, EachRuntimeStartsWithoutAManager) {
  SceneNode* first = nullptr;
  {
    Runtime rt;
    first = &SInvokeManager::GetInstance().node();
    (void)first;
  }
  Runtime rt;
  EXPECT_EQ(rt.find("SInvokeManager"), nullptr);
  SInvokeManager::GetInstance();
  EXPECT_NE(rt.find("SInvokeManager"), nullptr);
  EXPECT_EQ(rt.roots().size(), 1u);
}

}  // namespace
}  // namespace nuko::test
