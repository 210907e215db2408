// The shake tween and the easing demonstration, through the real engine on
// the virtual clock.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SurfaceRenderer.h"
#include "tween/EasePresetDemo.h"
#include "tween/TweenTestSupport.h"
#include "tween/UIShakeTween.h"

namespace nuko::test {
namespace {

using Strings = std::vector<std::string>;

// Runs the shake tween and the easing demonstration and judges them by node transforms, tween
// counts, the journal and the log. The shake fixture fills in all three shakes but activates none,
// so each test picks its own before the first frame and then calls PlayTween or relies on
// AutoStart. The demo fixture sets the curve family and time before the first frame, which is when
// the spheres appear and their curves are logged. Shakes and the punch must end on the start
// value; the other moves end at the far side.
class UIShakeTweenTest : public TweenComponentTest {
 protected:
  UIShakeTween& shaker(SceneNode& n, const std::string& tag = "") {
    auto& t = n.addComponent<UIShakeTween>();
    // Walks the three settings by pointer, so the component's own members are changed. The journal
    // entries are built from tag and name, as in \"rotationStart\"; a tag keeps two shakers apart.
    for (auto [s, name] : {std::pair<ShakeSettings*, const char*>{&t.position, "position"},
                           {&t.rotation, "rotation"},
                           {&t.scale, "scale"}}) {
      // A different amount on each axis lets a test tell which limit was applied to which axis.
      s->Ammount = {1, 2, 3};
      s->Duration = 0.2f;
      note(s->OnStart, tag + name + "Start");
      note(s->OnCompleted, tag + name + "Completed");
    }
    return t;
  }
};

TEST_F(UIShakeTweenTest, OnlyTheActiveShakeRunsAndRaisesItsEvents) {
  SceneNode& n = rt->createRoot("Shaken");
  auto& t = shaker(n);
  t.rotation.isActive = true;
  rt->runFrame();
  t.PlayTween();
  EXPECT_EQ(engine().tweenCount(n), 1u);
  bool turned = false;
  // One turned frame is enough, so the results are or-ed together instead of asking it of each
  // frame.
  runFrames(4, [&](int) { turned = turned || !(n.localRotation() == Quat::identity()); });
  EXPECT_TRUE(turned);
  rt->runFor(0.2);
  EXPECT_EQ(n.localRotation(), Quat::identity());  // back where it began
  EXPECT_EQ(n.localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(journal, (Strings{"rotationStart", "rotationCompleted"}));
}

TEST_F(UIShakeTweenTest, EachShakeStaysWithinItsAmountAndEndsOnTheStartValue) {
  SceneNode& n = rt->createRoot("Shaken");
  auto& t = shaker(n);
  t.scale.isActive = true;
  t.position.isActive = true;
  t.position.Delay = 0.1f;
  rt->runFrame();
  // Taken before PlayTween, as the offsets below are measured from the resting place.
  Vec3 home = n.localPosition();
  t.PlayTween();
  // The ten frames have to cover the position's delay and run, 0.1 + 0.2 = 0.3 s, since the exact
  // checks that follow expect both shakes to be over.
  runFrames(10, [&](int) {
    Vec3 p = n.localPosition() - home;
    Vec3 s = n.localScale();
    EXPECT_LE(std::fabs(p.x), 1.0f);
    EXPECT_LE(std::fabs(p.y), 2.0f);
    EXPECT_LE(std::fabs(s.z - 1), 3.0f);
  });
  EXPECT_EQ(n.localPosition(), home);
  EXPECT_EQ(n.localScale(), (Vec3{1, 1, 1}));
  // By time: scale starts at once, position at 0.1 s, scale completes at 0.2 s and position at 0.3
  // s. The delay holds back the start event too.
  EXPECT_EQ(journal,
            (Strings{"scaleStart", "positionStart", "scaleCompleted", "positionCompleted"}));
}

TEST_F(UIShakeTweenTest, PlayTwiceRunsTwoSetsSideBySide) {
  SceneNode& n = rt->createRoot("Shaken");
  auto& t = shaker(n);
  t.position.isActive = t.scale.isActive = true;
  rt->runFrame();
  t.PlayTween();
  t.PlayTween();
  // Two active shakes times two calls. The second call neither replaces nor cancels the first set,
  // so each event is raised twice.
  EXPECT_EQ(engine().tweenCount(n), 4u);
  rt->runFor(0.3);
  EXPECT_EQ(count("positionCompleted"), 2u);
  EXPECT_EQ(count("scaleStart"), 2u);
}

TEST_F(UIShakeTweenTest, AutoStartShakesOnceInALife) {
  SceneNode& n = rt->createRoot("Shaken");
  auto& t = shaker(n);
  t.AutoStart = true;
  t.position.isActive = true;
  // Longer than the 0.2 s shake, so the first run is over before the node is switched off and on.
  rt->runFor(0.3);
  n.setActive(false);
  n.setActive(true);
  rt->runFor(0.3);
  EXPECT_EQ(journal, (Strings{"positionStart", "positionCompleted"}));
}

class EasePresetDemoTest : public TweenComponentTest {
 protected:
  // Call before the first runFrame and set further fields, such as the loop type, before it too:
  // the spheres are made in that frame.
  EasePresetDemo& demo(EasePresetDemo::EaseType family) {
    auto& d = rt->createRoot("Demo").addComponent<EasePresetDemo>();
    d.m_EaseType = family;
    d.m_TimeToFinish = 0.4f;
    return d;
  }
  // Keeps the info entries alone, in log order, so that the expected list can be exact.
  std::vector<std::string> infoLines() {
    std::vector<std::string> out;
    for (const LogEntry& e : rt->log().entries()) {
      if (e.level == LogLevel::Info) out.push_back(e.text);
    }
    return out;
  }
};

TEST_F(EasePresetDemoTest, ElasticMakesThreeSpheresMovingWithItsThreeCurves) {
  auto& d = demo(EasePresetDemo::EaseType::ET_ELASTIC);
  rt->runFrame();
  // Stops here on a wrong count, because the loop and the checks after it index the spheres.
  ASSERT_EQ(d.spheres().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SceneNode* s = d.spheres()[i].get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getComponent<SurfaceRenderer>()->mesh(), MeshShape::Sphere);
    // The spheres stand at heights 0, 2 and 4, one for each curve in the order of the log lines.
    EXPECT_EQ(s->position().y, 2.0f * static_cast<float>(i));
    EXPECT_EQ(s->position().z, 10.0f);
  }
  EXPECT_EQ(infoLines(), (Strings{"Ease Type easeInElastic", "Ease Type easeOutElastic",
                                  "Ease Type easeInOutElastic"}));
  EXPECT_EQ(d.curvesOf(EasePresetDemo::EaseType::ET_ELASTIC),
            (Strings{"easeInElastic", "easeOutElastic", "easeInOutElastic"}));
  rt->runFor(0.1);
  // Each curve is its own: an in-curve lags the out-curve.
  EXPECT_LT(d.spheres()[0]->position().x, d.spheres()[1]->position().x);
  // With the 0.1 s before, this makes 0.5 s, past the 0.4 s run, so all curves have reached x = 25
  // however they got there.
  rt->runFor(0.4);
  for (const auto& s : d.spheres()) EXPECT_FLOAT_EQ(s->position().x, 25.0f);
  EXPECT_EQ(rt->log().count(LogLevel::Error), 0u);
}

TEST_F(EasePresetDemoTest, PunchMakesOneSphereThatKnocksAndComesBack) {
  auto& d = demo(EasePresetDemo::EaseType::ET_PUNCH);
  rt->runFrame();
  ASSERT_EQ(d.spheres().size(), 1u);
  EXPECT_EQ(infoLines(), (Strings{"Ease Type punch"}));
  SceneNode& s = *d.spheres()[0];
  EXPECT_EQ(s.position(), (Vec3{-25, 0, 10}));
  // Begins at the resting x, so only a knock towards larger x can raise it. The peak is gathered
  // frame by frame because the sphere is back at -25 by the end.
  float furthest = -25;
  runFrames(12, [&](int) { furthest = std::max(furthest, s.position().x); });
  EXPECT_GT(furthest, -25.0f);
  EXPECT_FLOAT_EQ(s.position().x, -25.0f);  // punch ends where it began
}

TEST_F(EasePresetDemoTest, EveryFamilyNamesItsCurvesInOrder) {
  struct Case {
    EasePresetDemo::EaseType family;
    Strings curves;
  };
  using E = EasePresetDemo::EaseType;
  const Case cases[] = {
      {E::ET_QUAD, {"easeInQuad", "easeOutQuad", "easeInOutQuad"}},
      {E::ET_CIRC, {"easeInCirc", "easeOutCirc", "easeInOutCirc"}},
      {E::ET_LINEAR, {"linear"}},
      {E::ET_SPRING, {"spring"}},
      {E::ET_BOUNCE, {"easeInBounce", "easeOutBounce", "easeInOutBounce"}},
      {E::ET_BACK, {"easeInBack", "easeOutBack", "easeInOutBack"}},
  };
  // curvesOf answers for the family it is given, not the demo's own, so one linear demo serves all
  // cases and no frame is needed.
  auto& d = demo(E::ET_LINEAR);
  for (const Case& c : cases) EXPECT_EQ(d.curvesOf(c.family), c.curves);
}

TEST_F(EasePresetDemoTest, LoopingMovesRunOnAndComeBackInPingPong) {
  auto& d = demo(EasePresetDemo::EaseType::ET_LINEAR);
  d.m_LoopType = EasePresetDemo::LoopType::LT_PINGPONG;
  rt->runFrame();
  // The frame before made the sphere, so each 0.4 s from here is one whole leg: -25 to 25, then 25
  // to -25.
  rt->runFor(0.4);
  EXPECT_FLOAT_EQ(d.spheres()[0]->position().x, 25.0f);
  rt->runFor(0.4);
  EXPECT_FLOAT_EQ(d.spheres()[0]->position().x, -25.0f);
  EXPECT_EQ(engine().tweenCount(), 1u);
}

}  // namespace
}  // namespace nuko::test
