// The tween model: curve and loop mode names, authored enumerations, and a
// request built from the parameter constants as a tween component builds it.

#include <gtest/gtest.h>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/tween/TweenEngine.h"
#include "support/World.h"
#include "tween/TweenNames.h"
#include "tween/TweenRequest.h"

namespace nuko::test {
namespace {

using nlohmann::json;

// Authors a curve and a loop mode like every tween component, and asks for a
// fade with them.
class EasedFade : public ComponentOf<EasedFade> {
 public:
  // Two spellings meet here: a scene file names the enumerator, \"EaseInQuad\", while play() hands
  // the engine the curve name, \"easeInQuad\".
  EaseType Ease = EaseType::Linear;
  LoopType Loop = LoopType::None;
  // Each update in order, so front and back give the first and last value of a run.
  std::vector<float> values;
  int completes = 0;

  static void describe(ClassBuilder<EasedFade>& b) {
    b.kind("EasedFade");
    b.field("Ease", &EasedFade::Ease);
    b.field("Loop", &EasedFade::Loop);
    // These strings have to match the ones play() puts in the request, because the engine finds
    // the methods by them.
    b.method<&EasedFade::onUpdate>("EasedFade_onupdatetween");
    b.method<&EasedFade::onCompleted>("EasedFade_oncompletedtween");
  }
  void play() {
    TweenRequest r;
    // Running from 0 to 1 makes each recorded value the eased fraction itself.
    r.set(TweenNames::from, 0.0f).set(TweenNames::to, 1.0f);
    r.set(TweenNames::delay, 0.0f).set(TweenNames::time, 0.4f);
    r.set(TweenNames::easeType, TweenNames::Ease(Ease));
    r.set(TweenNames::loopType, TweenNames::Loop(Loop));
    // A callback takes two entries, the method name and the node to call it on. The target is the
    // node, not this component.
    r.set(TweenNames::onUpdate, "EasedFade_onupdatetween").set(TweenNames::onUpdateTarget, node());
    r.set(TweenNames::onComplete, "EasedFade_oncompletedtween")
        .set(TweenNames::onCompleteTarget, node());
    r.set(TweenNames::ignoreTimescale, false);
    node().runtime()->system<TweenEngine>().startValueTween(node(), r);
  }
  void onUpdate(float v) { values.push_back(v); }
  void onCompleted() { ++completes; }
};

TEST(TweenNamesTest, NamesTheCurvesAndLoopModesByTheirValue) {
  EXPECT_EQ(TweenNames::Ease(EaseType::Linear), "linear");
  EXPECT_EQ(TweenNames::Ease(EaseType::EaseInQuad), "easeInQuad");
  EXPECT_EQ(TweenNames::Ease(EaseType::EaseInOutElastic), "easeInOutElastic");
  EXPECT_EQ(TweenNames::easeTypes.back(), "easeInOutElastic");
  EXPECT_EQ(TweenNames::Loop(LoopType::None), "none");
  EXPECT_EQ(TweenNames::Loop(LoopType::PingPong), "pingPong");
  // An enumerator's number is its index in easeTypes, so inserting a curve in the middle shifts
  // those after it.
  EXPECT_EQ(static_cast<int32_t>(EaseType::Linear), 21);
  // Values that only a cast can make read nothing outside the tables.
  EXPECT_EQ(TweenNames::Ease(static_cast<EaseType>(32)), "");
  // A check of the upper bound alone on a signed value would let this one through.
  EXPECT_EQ(TweenNames::Ease(static_cast<EaseType>(-1)), "");
  EXPECT_EQ(TweenNames::Loop(static_cast<LoopType>(3)), "");
}

TEST(TweenNamesTest, EveryEnumeratorIsItsCurveNameCapitalised) {
  auto entries = enumEntries(EaseType{});
  ASSERT_EQ(entries.size(), TweenNames::easeTypes.size());
  // Turns \"easeInQuad\" into \"EaseInQuad\" and compares at the same index. The equal sizes
  // asserted above keep both look-ups in range, and the value check is what lets Ease() index by
  // the enumerator.
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string name(TweenNames::easeTypes[i]);
    name[0] = static_cast<char>(std::toupper(name[0]));
    EXPECT_EQ(entries[i].name, name);
    EXPECT_EQ(entries[i].value, static_cast<int32_t>(i));
  }
  // Fixed points beside the loop, which would still pass if both tables were reordered together.
  EXPECT_STREQ(enumEntries(EaseType{})[22].name, "Spring");
  EXPECT_STREQ(enumEntries(LoopType{})[2].name, "PingPong");
}

class TweenSceneTest : public WorldTest {
 protected:
  TweenSceneTest() {
    registerKind<EasedFade>();  // named by the scene below
    start();
  }
  // Takes the component by value to add its kind, and overwrites the same two files on each call,
  // so a test may load repeatedly. The outcome goes to loaded without a check, as some tests want
  // a failure.
  void load(json component) {
    component["kind"] = "EasedFade";
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/fade.json"}}}});
    content.writeJson(
        "scenes/fade.json",
        {{"nodes", json::array({{{"name", "Fade"}, {"components", json::array({component})}}})}});
    loaded = rt->openScene(0);
  }
  bool loaded = false;
};

TEST_F(TweenSceneTest, AuthoredCurveAndLoopModeDriveTheTween) {
  load({{"Ease", "EaseInQuad"}, {"Loop", "PingPong"}});
  ASSERT_TRUE(loaded);
  auto* fade = rt->findFirst<EasedFade>();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->Ease, EaseType::EaseInQuad);
  // A frame is 0.04 s, so one leg of 0.4 s takes ten frames and the first update stands at a tenth
  // of the way.
  rt->clock().setTargetFrameRate(25);
  fade->play();
  rt->runFor(0.8);
  // One leg forward and one back fill the 0.8 s, and each raises the completion callback.
  EXPECT_EQ(fade->completes, 2);
  EXPECT_NEAR(fade->values[0], 0.01f, 1e-6f);  // (0.04 / 0.4)^2
  EXPECT_EQ(fade->values.back(), 0.0f);        // back where it began
  EXPECT_EQ(rt->log().count(LogLevel::Error), 0u);
}

TEST_F(TweenSceneTest, AnUnknownCurveOrLoopNameFailsTheLoad) {
  // The last pair is a real curve name in the engine's spelling: a scene file must use the
  // enumerator's, and case counts.
  for (auto [field, value] : {std::pair{"Ease", "EaseInOutBoing"}, std::pair{"Loop", "Forever"},
                              std::pair{"Ease", "easeInQuad"}}) {
    // Without this, a message left by the pair before could satisfy the check below.
    rt->log().clear();
    load({{field, value}});
    EXPECT_FALSE(loaded) << value;
    EXPECT_TRUE(rt->log().contains(std::string("unknown name \"") + value + "\""))
        << (rt->log().entries().empty() ? "" : rt->log().entries().back().text);
  }
}

}  // namespace
}  // namespace nuko::test
