// The callback names are the contract with the engine: value-tween callbacks
// carry their class name, so different tween components on one node never
// hear each other; the shake callbacks carry none, so two shakes do. Also the
// components as scene files author them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/GroupAlpha.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "support/TestContent.h"
#include "tween/PositionAxisTween.h"
#include "tween/RotationAxisTween.h"
#include "tween/ScaleAxisTween.h"
#include "tween/TweenTestSupport.h"
#include "tween/UIAlphaTween.h"
#include "tween/UIColorTween.h"
#include "tween/UINumberTween.h"
#include "tween/UIPositionTween.h"
#include "tween/UIRotationTween.h"
#include "tween/UIScaleTween.h"
#include "tween/UIShakeTween.h"
#include "tween/UISliderTween.h"
#include "tween/UISpriteTween.h"
#include "tween/UITransformToObjectTween.h"

namespace nuko::test {
namespace {

using Strings = std::vector<std::string>;
using nlohmann::json;

// Checks how tween components are reached by name: the engine calls methods on a node by the
// callback names in the request. A table pairs each value tween with its names, and the first test
// proves them registered on that class and absent from the others. The shared-node tests then play
// tweens side by side and read the journal for who heard what. The last part loads tweens from a
// scene file, where one tween's completion event starts another, and looks up the field
// descriptions.
struct Contract {
  const ClassInfo* kind;
  // One set when both directions share their callbacks, two when the reverse run has its own, or
  // one for each axis.
  std::vector<TweenCallbackNames> names;
};

// UIShakeTween is left out because its names carry no class and would fail the prefix check. A new
// value tween needs a row here, or nothing compares its names with the others.
std::vector<Contract> contracts() {
  // Copies a component's kCallbacks table into a vector, whatever its length, so a new axis set is
  // picked up without a change here.
  auto axes = [](const auto& table) {
    return std::vector<TweenCallbackNames>(table.begin(), table.end());
  };
  return {
      {&classInfoOf<UIAlphaTween>(), {UIAlphaTween::kCallbacks}},
      {&classInfoOf<UIColorTween>(), {UIColorTween::kForward, UIColorTween::kBackward}},
      {&classInfoOf<UIPositionTween>(), {UIPositionTween::kForward, UIPositionTween::kBackward}},
      {&classInfoOf<UIRotationTween>(), {UIRotationTween::kForward, UIRotationTween::kBackward}},
      {&classInfoOf<UIScaleTween>(), {UIScaleTween::kForward, UIScaleTween::kBackward}},
      {&classInfoOf<UISpriteTween>(), {UISpriteTween::kForward, UISpriteTween::kBackward}},
      {&classInfoOf<UITransformToObjectTween>(),
       {UITransformToObjectTween::kForward, UITransformToObjectTween::kBackward}},
      {&classInfoOf<UINumberTween>(), {UINumberTween::kCallbacks}},
      {&classInfoOf<UISliderTween>(), {UISliderTween::kCallbacks}},
      {&classInfoOf<PositionAxisTween>(), axes(PositionAxisTween::kCallbacks)},
      {&classInfoOf<RotationAxisTween>(), axes(RotationAxisTween::kCallbacks)},
      {&classInfoOf<ScaleAxisTween>(), axes(ScaleAxisTween::kCallbacks)},
  };
}

TEST(TweenCallbackContractTest, EveryValueTweenCallbackIsItsOwnClassesAlone) {
  const auto all = contracts();
  for (const Contract& c : all) {
    for (const TweenCallbackNames& n : c.names) {
      for (std::string_view name : {n.start, n.update, n.complete}) {
        // The underscore belongs to the test: without it, the prefix UIScaleTween would also
        // accept a name of some longer class such as UIScaleTweenFoo.
        EXPECT_TRUE(name.starts_with(c.kind->name() + "_")) << name;
        // A name that is in the table but not registered as a method could not be called by name.
        EXPECT_TRUE(c.kind->hasMethod(Name(name))) << name;
        for (const Contract& other : all) {
          // The class itself must have the method, so it is skipped; any other class that had it
          // would be called as well on a shared node.
          if (other.kind != c.kind) {
            EXPECT_FALSE(other.kind->hasMethod(Name(name))) << other.kind->name() << " " << name;
          }
        }
      }
    }
  }
  // Spells out two full names, since the loop above looks only at the prefix and would accept any
  // other ending. Index 2 is the Z axis.
  EXPECT_EQ(std::string(RotationAxisTween::kCallbacks[2].update),
            "RotationAxisTween_onupdateZtween");
  EXPECT_EQ(std::string(UIScaleTween::kBackward.update), "UIScaleTween_onupdatetweenreverse");
}

class SharedNodeTest : public TweenComponentTest {};

TEST_F(SharedNodeTest, TweenComponentsOnOneNodeHearOnlyTheirOwnRuns) {
  SceneNode& n = rt->createRoot("Busy");
  n.addComponent<UiRect>();
  n.addComponent<TextLabel>();
  auto& alpha = n.addComponent<UIAlphaTween>();
  auto& color = n.addComponent<UIColorTween>();
  auto& position = n.addComponent<UIPositionTween>();
  auto& scale = n.addComponent<UIScaleTween>();
  auto& number = n.addComponent<UINumberTween>();
  auto& axis = n.addComponent<ScaleAxisTween>();
  auto& shake = n.addComponent<UIShakeTween>();
  // Each component notes its completion under its own tag, so a callback that reaches the wrong
  // one shows as an extra entry.
  note(alpha.OnCompleted, "alpha");
  note(color.OnCompleted, "color");
  note(position.OnCompleted, "position");
  note(scale.OnCompleted, "scale");
  note(number.OnCompleted, "number");
  note(axis.OnCompletedXAxis, "axis");
  note(shake.position.OnCompleted, "shake");
  alpha.To = 0.5f;
  position.To = {9, 9};
  number.ForceInteger = true;
  rt->runFrame();

  alpha.PlayTween();
  // No duration is set above, so the 0.1 s has to cover the components' default one.
  rt->runFor(0.1);
  EXPECT_EQ(journal, (Strings{"alpha"}));
  // The test adds no GroupAlpha itself; it comes along with the components above.
  EXPECT_FLOAT_EQ(n.getComponent<GroupAlpha>()->alpha(), 0.5f);
  // The position tween already has a target of (9, 9), so a rect still at zero shows that the
  // alpha run did not drive it.
  EXPECT_EQ(n.getComponent<UiRect>()->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(n.getComponent<TextLabel>()->text(), "0");

  // Emptied so that a second \"alpha\" in the next phase would be seen.
  journal.clear();
  position.PlayTween(false);
  number.PlayTween(12);
  rt->runFor(0.1);
  // Both finish within the same 0.1 s and are listed in the order they were played. Colour, scale,
  // axis and shake were never played and must stay silent.
  EXPECT_EQ(journal, (Strings{"position", "number"}));
  EXPECT_EQ(n.getComponent<UiRect>()->anchoredPosition(), (Vec2{9, 9}));
  EXPECT_EQ(n.getComponent<TextLabel>()->text(), "12");
  EXPECT_FLOAT_EQ(n.getComponent<GroupAlpha>()->alpha(), 0.5f);
  EXPECT_EQ(n.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(SharedNodeTest, TwoShakesOnOneNodeHearEachOthersCallbacks) {
  SceneNode& n = rt->createRoot("Shaken");
  auto& first = n.addComponent<UIShakeTween>();
  auto& second = n.addComponent<UIShakeTween>();
  first.position.isActive = true;
  first.position.Ammount = {1, 1, 1};
  first.position.Duration = 0.1f;
  note(first.position.OnStart, "firstStart");
  note(first.position.OnCompleted, "firstCompleted");
  // The second shake has no active part and is never played, yet its events are noted: they can
  // only be raised by the first one's run.
  note(second.position.OnStart, "secondStart");
  note(second.position.OnCompleted, "secondCompleted");
  rt->runFrame();
  first.PlayTween();  // the second one starts nothing
  rt->runFor(0.2);
  // One run gives four entries. Both components register the same callback names on the same node,
  // so each call reaches both, in the order they were added.
  EXPECT_EQ(journal, (Strings{"firstStart", "secondStart", "firstCompleted", "secondCompleted"}));
}

class TweenSceneFileTest : public TweenComponentTest {
 protected:
  // Writes a manifest that maps build index 0 to the scene file, then opens that index and returns
  // whether it opened. The runtime is already made when the files are written, so this relies on
  // the manifest being read no earlier than openScene.
  bool load(json nodes) {
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/tweens.json"}}}});
    content.writeJson("scenes/tweens.json", {{"nodes", nodes}});
    return scene.openScene(0);
  }
  // Must stay above the runtime, whose initialiser uses this path; members are built in order and
  // destroyed in reverse, so the folder outlives the runtime.
  TempDir content;
  Runtime scene{{content.path()}};
};

TEST_F(TweenSceneFileTest, AuthoredTweensRunAndChainThroughTheirEvents) {
  scene.clock().setTargetFrameRate(25);
  // On completion this calls PlayTween on the UIAlphaTween of the node Fader. The fade has no
  // AutoStart, so its alpha reaching 0 proves that the event was bound and raised.
  json slide = {
      {"kind", "UIPositionTween"},
      {"AutoStart", true},
      {"From", {0, 0}},
      {"To", {40, 0}},
      {"Duration", 0.2},
      {"Ease", "EaseOutBack"},
      {"OnCompleted",
       json::array({{{"target", "Fader"}, {"kind", "UIAlphaTween"}, {"method", "PlayTween"}}})}};
  json fade = {{"kind", "UIAlphaTween"}, {"From", 1}, {"To", 0}, {"Duration", 0.2}};
  // Only rotation is authored, so position keeps its inactive default. Without AutoStart the shake
  // is loaded but not run.
  json shake = {{"kind", "UIShakeTween"},
                {"rotation",
                 {{"isActive", true}, {"Ammount", {0, 0, 5}}, {"Delay", 0.1}, {"Duration", 0.1}}}};
  json count = {{"kind", "UINumberTween"}, {"StringFormat", "{0:f1}"}, {"StartValue", 2.5}};
  ASSERT_TRUE(load(json::array({
      {{"name", "Panel"}, {"components", json::array({slide, shake})}},
      {{"name", "Fader"}, {"components", json::array({fade})}},
      {{"name", "Count"}, {"components", json::array({count})}},
  })));
  auto* shaker = scene.findFirst<UIShakeTween>();
  ASSERT_NE(shaker, nullptr);
  EXPECT_TRUE(shaker->rotation.isActive);
  EXPECT_EQ(shaker->rotation.Ammount, (Vec3{0, 0, 5}));
  EXPECT_FALSE(shaker->position.isActive);
  // Read before any frame has run, so the label must get its formatted start value during the
  // load.
  EXPECT_EQ(scene.find("Count")->getComponent<TextLabel>()->text(), "2.5");
  // The slide and then the fade take 0.2 s each, 0.4 s in all; the rest is slack for the frames in
  // which they start.
  scene.runFor(0.6);
  // EaseOutBack overshoots on the way, so the exact match also shows that the run settles on To
  // itself.
  EXPECT_EQ(scene.find("Panel")->getComponent<UiRect>()->anchoredPosition(), (Vec2{40, 0}));
  EXPECT_FLOAT_EQ(scene.find("Fader")->getComponent<GroupAlpha>()->alpha(), 0.0f);
  EXPECT_EQ(scene.log().count(LogLevel::Error), 0u);
}

TEST(TweenFieldMetaTest, StringFormatCarriesItsHelpAndAxisGroupsTheirHeaders) {
  const auto* format = classInfoOf<UINumberTween>().field("StringFormat");
  ASSERT_NE(format, nullptr);
  // Looks for the patterns alone, which leaves the wording of the help free to change.
  for (const char* pattern : {"{0:d}", "{0:x4}", "{0:e}", "{0:f}"}) {
    EXPECT_NE(format->meta.help.find(pattern), std::string::npos) << pattern;
  }
  EXPECT_GT(format->meta.helpHeight, 0);
  // The header hangs on the axis's switch field, so moving another field ahead of it in the group
  // would need the header moved too.
  EXPECT_EQ(classInfoOf<PositionAxisTween>().field("UseYAxis")->meta.header, "Y Axis Values");
}

}  // namespace
}  // namespace nuko::test
