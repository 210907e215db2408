// The axis tweens: one float tween per enabled axis on one node, through the
// real engine on the virtual clock.

#include <gtest/gtest.h>

#include <cmath>

#include "tween/PositionAxisTween.h"
#include "tween/RotationAxisTween.h"
#include "tween/ScaleAxisTween.h"
#include "tween/TweenTestSupport.h"

namespace nuko::test {
namespace {

using Strings = std::vector<std::string>;

// Drives the position, rotation and scale axis tweens through PlayTween, ReverseTween and
// AutoStart, and checks the node's transform, the engine's tween count and the journal of axis
// events. The fixture's helper adds a component whose axes have different durations and whose
// events are noted in the journal the tests read. A test sets From, To and the axis switches
// first, usually runs a frame so the component takes its first values, then plays and runs the
// clock past the longest axis. Rotation is mostly compared by its effect on vectors.
class AxisTweenTest : public TweenComponentTest {
 protected:
  template <class T>
  T& axisTween(SceneNode& n) {
    auto& t = n.addComponent<T>();
    // Three different lengths make the order of completion tell the axes apart: Y at 0.2 s, Z at
    // 0.3 s, X at 0.4 s. All of them fit in the 0.5 s that most tests run.
    t.XDuration = 0.4f;
    t.YDuration = 0.2f;
    t.ZDuration = 0.3f;
    note(t.OnStartXAxis, "startX");
    note(t.OnCompletedXAxis, "completedX");
    note(t.OnStartYAxis, "startY");
    note(t.OnCompletedYAxis, "completedY");
    note(t.OnStartZAxis, "startZ");
    note(t.OnCompletedZAxis, "completedZ");
    return t;
  }
};

TEST_F(AxisTweenTest, ADisabledAxisKeepsTheValueTheFirstFrameSet) {
  auto& t = axisTween<PositionAxisTween>(rt->createRoot("Mover"));
  t.From = {1, 2, 3};
  t.To = {10, 20, 30};
  t.UseYAxis = false;
  rt->runFrame();
  EXPECT_EQ(t.node().position(), (Vec3{1, 2, 3}));  // all three axes, enabled or not
  t.PlayTween();
  // Only X and Z get a tween; the disabled Y asks the engine for nothing.
  EXPECT_EQ(engine().tweenCount(t.node()), 2u);
  rt->runFor(0.5);
  // Y still holds 2 from From, not 20 from To.
  EXPECT_EQ(t.node().position(), (Vec3{10, 2, 30}));
  EXPECT_EQ(count("startY"), 0u);
  EXPECT_EQ(count("completedX"), 1u);
  EXPECT_EQ(count("completedZ"), 1u);
}

TEST_F(AxisTweenTest, ReverseOnAFreshComponentRunsEveryAxisBackRaisingTheAxisEvents) {
  auto& t = axisTween<ScaleAxisTween>(rt->createRoot("Grower"));
  // From is left at its default, which is one on each axis for scale, so the reverse run has to
  // end there.
  EXPECT_EQ(t.From, (Vec3{1, 1, 1}));
  t.To = {2, 3, 4};
  rt->runFrame();
  t.ReverseTween();
  rt->runFrame();
  // Y runs from 3 back to 1, so a value above 2 means that less than half the way is done after
  // this frame.
  EXPECT_GT(t.node().localScale().y, 2.0f);  // leaving To
  rt->runFor(0.5);
  EXPECT_EQ(t.node().localScale(), (Vec3{1, 1, 1}));
  // Started together; each completes on its own timing.
  EXPECT_EQ(journal,
            (Strings{"startX", "startY", "startZ", "completedY", "completedZ", "completedX"}));
}

TEST_F(AxisTweenTest, PingPongOnXCompletesEveryCycleWhileOnceOnYCompletesOnce) {
  auto& t = axisTween<PositionAxisTween>(rt->createRoot("Mover"));
  t.To = {4, 4, 0};
  t.XLoop = LoopType::PingPong;
  t.UseZAxis = false;
  t.AutoStart = true;
  rt->runFor(2.0);
  // At most five runs of 0.4 s fit in 2.0 s; asking for four leaves one to spare for the start.
  size_t cycles = count("completedX");
  EXPECT_GE(cycles, 4u);
  rt->runFor(0.4);
  EXPECT_EQ(count("completedX"), cycles + 1);  // one every 0.4 s
  EXPECT_EQ(count("completedY"), 1u);
  EXPECT_EQ(t.node().position().y, 4.0f);
  // The looping X tween is the one left: Y has finished and Z was never started.
  EXPECT_EQ(engine().tweenCount(t.node()), 1u);
}

TEST_F(AxisTweenTest, PositionMovesAChildInWorldCoordinates) {
  SceneNode& parent = rt->createRoot("Parent");
  // An offset and a scale on the parent tell world from local coordinates. Were To written as a
  // local position, the child would end at 100 + 2 * 5 = 110 on x, not at 5.
  parent.setPosition({100, 100, 100});
  parent.setLocalScale({2, 2, 2});
  auto& t = axisTween<PositionAxisTween>(parent.createChild("Child"));
  t.From = {0, 0, 0};
  t.To = {5, -5, 1};
  rt->runFrame();
  EXPECT_EQ(t.node().position(), (Vec3{0, 0, 0}));
  t.PlayTween();
  rt->runFor(0.5);
  Vec3 p = t.node().position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, -5, 1e-4);
  EXPECT_NEAR(p.z, 1, 1e-4);
}

TEST_F(AxisTweenTest, RotationAxesCombineIntoTheLocalEulerAngles) {
  SceneNode& parent = rt->createRoot("Parent");
  // The parent's own turn must not leak into the child's angles, which are read locally below.
  parent.setEulerAngles({0, 45, 0});
  auto& t = axisTween<RotationAxisTween>(parent.createChild("Turner"));
  t.To = {30, 60, 90};
  rt->runFrame();
  t.PlayTween();
  rt->runFor(0.5);
  Vec3 e = t.node().localEulerAngles();
  EXPECT_NEAR(e.x, 30, 0.01);
  EXPECT_NEAR(e.y, 60, 0.01);
  EXPECT_NEAR(e.z, 90, 0.01);
}

// Whether two rotations turn a few test vectors to the same places.
::testing::AssertionResult sameTurn(Quat a, Quat b) {
  // Where the three unit axes go settles a rotation completely. Comparing the quaternions' members
  // would not do, as q and -q are the same turn.
  for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
    Vec3 d = a.rotate(v) - b.rotate(v);
    if (std::abs(d.x) + std::abs(d.y) + std::abs(d.z) > 1e-3f)
      return ::testing::AssertionFailure()
             << "turns (" << v.x << "," << v.y << "," << v.z << ") elsewhere";
  }
  return ::testing::AssertionSuccess();
}

TEST_F(AxisTweenTest, RotationOfAnySizeOnAnyAxisEndsWhereAskedWithoutFlipping) {
  struct Case {
    Vec3 to;
    bool useX, useY, useZ;
  };
  const Case cases[] = {
      {{180, 0, 0}, true, false, false},  {{110, 0, 0}, true, false, false},
      {{120, 90, 0}, true, true, false},  {{0, 270, 0}, false, true, false},
      {{200, 0, 300}, true, false, true}, {{135, 225, 315}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y << "," << c.to.z);
    Runtime local;
    // A frame is 0.04 s, so the 1 s run takes 25 frames and the loop of 30 goes past its end. At
    // an even pace the last case turns 5.4, 9 and 12.6 degrees a frame on its axes, 27 in all,
    // which is under the limit of 40.
    local.clock().setTargetFrameRate(25);
    auto& t = local.createRoot("Turner").addComponent<RotationAxisTween>();
    t.To = c.to;
    t.UseXAxis = c.useX;
    t.UseYAxis = c.useY;
    t.UseZAxis = c.useZ;
    t.XDuration = t.YDuration = t.ZDuration = 1.0f;
    local.runFrame();
    t.PlayTween();
    // Each frame turns a little, never to a mirrored rotation far away.
    Quat previous = t.node().localRotation();
    for (int i = 0; i < 30; ++i) {
      local.runFrame();
      Quat now = t.node().localRotation();
      // The dot product of two unit quaternions is the cosine of half the angle between them. The
      // absolute value keeps a mere change of sign from looking like a large turn.
      float dot = std::abs(previous.x * now.x + previous.y * now.y + previous.z * now.z +
                           previous.w * now.w);
      // Dividing by 360 instead of 180 halves the angle: 40 degrees apart gives cos(20 degrees),
      // about 0.94.
      EXPECT_GT(dot, std::cos(40.0f * 3.14159265f / 360.0f)) << "frame " << i;  // under 40 degrees
      previous = now;
    }
    EXPECT_TRUE(sameTurn(t.node().localRotation(), Quat::fromEuler(c.to)));
  }
}

TEST_F(AxisTweenTest, RotationReadsBackWhenSomethingElseTurnedTheNode) {
  auto& t = axisTween<RotationAxisTween>(rt->createRoot("Turner"));
  t.To = {40, 0, 0};
  t.UseYAxis = t.UseZAxis = false;
  rt->runFrame();
  t.PlayTween();
  rt->runFrame();
  // Done in mid-run, with only X tweened. A tween that wrote back angles remembered from its start
  // would put z back to 0; the end must be 40 on x with the 25 on z kept.
  t.node().setLocalEulerAngles({0, 0, 25});  // another hand turns z
  rt->runFor(0.5);
  EXPECT_TRUE(sameTurn(t.node().localRotation(), Quat::fromEuler({40, 0, 25})));
}

TEST_F(AxisTweenTest, AutoStartRunsOnceInALifeNotAgainAfterReactivation) {
  auto& t = axisTween<ScaleAxisTween>(rt->createRoot("Grower"));
  t.To = {2, 2, 2};
  t.AutoStart = true;
  // Lets the longest axis, 0.4 s, finish before the node is switched off and on, so a second
  // launch would show as a second startX.
  rt->runFor(0.5);
  t.node().setActive(false);
  t.node().setActive(true);
  rt->runFor(0.5);
  EXPECT_EQ(count("startX"), 1u);
  EXPECT_TRUE(t.autoLaunched());
}

}  // namespace
}  // namespace nuko::test
