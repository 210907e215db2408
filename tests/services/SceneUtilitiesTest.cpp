/*
 * Drives several small scene components in runtimes built for the test and compares their state
 * and log lines with worked-out values. Component fields are set before a frame is run, because
 * set-up such as finding a material, computing drag stops or converting anchors happens in the
 * component's first frame. Where time matters the frame rate is fixed, so that delays and speeds
 * turn into known frame counts, and pointer and collider events come from scripts played by the
 * input system. The last tests read class descriptions, in the process and through the built
 * command-line program.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/input/Collider.h"
#include "platform/input/InputSystem.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/RawImageView.h"
#include "platform/ui/UiRect.h"
#include "services/AnimatedTextureOffset.h"
#include "services/Credit.h"
#include "services/HelpBoxAttribute.h"
#include "services/ReadOnlyAttribute.h"
#include "services/SDragComponent.h"
#include "services/STrigger.h"
#include "services/TestCompression.h"
#include "services/anchors.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-6f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-6f) << what;
}

std::vector<std::string> infoLines(const Log& log) {
  // Keeps the log's order, because the anchors tests read the sequence as the order in which nodes
  // were visited. Errors are left out and counted separately.
  std::vector<std::string> out;
  for (const LogEntry& e : log.entries()) {
    if (e.level == LogLevel::Info) out.push_back(e.text);
  }
  return out;
}

// --- anchors ---------------------------------------------------------------

// A 200 x 100 canvas. A child anchored at the canvas's lower-left corner
// with its pivot in its middle sits, while the canvas's pivot is (0, 0), at
// its anchored position: that is its local position when it is read.
UiRect& addChild(SceneNode& parent, const std::string& name, Vec2 local, Vec2 size) {
  auto& r = parent.createChild(name).addComponent<UiRect>();
  r.setAnchorMin({0, 0});
  r.setAnchorMax({0, 0});
  r.setSizeDelta(size);
  r.setAnchoredPosition(local);
  return r;
}

// The local position counts without its sign, so (30, 40), (-30, -40) and (-30, 40) must end with
// the same anchors. The offsets become zero, which makes the child fill its anchors exactly.
TEST(AnchorsTest, AChildBecomesFractionsOfItsParentWhereverItsPositionsSignPoints) {
  struct Case {
    const char* name;
    Vec2 local;
  };
  for (Case c :
       {Case{"positive", {30, 40}}, Case{"negative", {-30, -40}}, Case{"mixed", {-30, 40}}}) {
    Runtime rt;
    SceneNode& canvas = rt.createRoot("Canvas");
    auto& parent = canvas.addComponent<UiRect>();
    parent.setSizeDelta({200, 100});
    parent.setPivot({0.25f, 0.75f});  // set back to the centre afterwards
    UiRect& child = addChild(canvas, "Child", c.local, {20, 40});
    ASSERT_EQ(child.rect(), (Rect{-10, -20, 20, 40}));
    auto& a = canvas.addComponent<anchors>();
    a.m_Canvas = &canvas;
    rt.runFrame();
    // |x| + rect x = 20 of 200, |y| + rect y = 20 of 100; plus the size.
    expectNear(child.anchorMin(), {0.1f, 0.2f}, c.name);
    // Adding the size of 20 x 40 gives (40, 60), and over 200 x 100 that is (0.2, 0.6).
    expectNear(child.anchorMax(), {0.2f, 0.6f}, c.name);
    expectNear(child.offsetMin(), {0, 0}, c.name);
    expectNear(child.offsetMax(), {0, 0}, c.name);
    EXPECT_EQ(parent.pivot(), (Vec2{0.5f, 0.5f})) << c.name;
    // The first line is the number of visited nodes with the canvas included; the others are their
    // names in visiting order.
    EXPECT_EQ(infoLines(rt.log()), (std::vector<std::string>{"2", "Canvas", "Child"})) << c.name;
    rt.runFrames(3);  // once only
    EXPECT_EQ(infoLines(rt.log()).size(), 3u);
  }
}

TEST(AnchorsTest, ActiveDescendantsGoDepthFirstAndAGrandchildSeesItsParentAlreadyAnchored) {
  Runtime rt;
  SceneNode& canvas = rt.createRoot("Canvas");
  canvas.addComponent<UiRect>().setSizeDelta({200, 100});
  UiRect& child = addChild(canvas, "Child", {30, 40}, {20, 40});
  UiRect& grand = addChild(child.node(), "Grand", {5, 5}, {10, 10});
  UiRect& hidden = addChild(canvas, "Hidden", {50, 50}, {10, 10});
  addChild(hidden.node(), "HiddenKid", {5, 5}, {10, 10});
  // Switching off Hidden takes HiddenKid out of the walk as well, so four nodes are counted rather
  // than six.
  hidden.node().setActive(false);
  addChild(canvas, "Last", {100, 50}, {200, 100});
  // The component may sit outside the tree it works on; m_Canvas names the root of the walk.
  auto& a = rt.createRoot("Tools").addComponent<anchors>();
  a.m_Canvas = &canvas;
  rt.runFrame();
  EXPECT_EQ(infoLines(rt.log()),
            (std::vector<std::string>{"4", "Canvas", "Child", "Grand", "Last"}));
  // The child is 20 x 40 by then: (5 - 5) / 20, (5 + 5) / 40.
  expectNear(grand.anchorMin(), {0, 0}, "grand");
  expectNear(grand.anchorMax(), {0.5f, 0.25f}, "grand");
  expectNear(hidden.anchorMin(), {0, 0}, "hidden keeps its anchors");
  // Last has its rectangle start at (-100, -50), so its lower corner is (100 - 100, 50 - 50) = (0,
  // 0). Adding its size gives (200, 100), the whole canvas.
  expectNear(rt.find("Canvas/Last")->getComponent<UiRect>()->anchorMax(), {1, 1}, "last");
}

TEST(AnchorsTest, ANodeWithoutARectangleIsReportedAndKeepsItsPlace) {
  Runtime rt;
  SceneNode& canvas = rt.createRoot("Canvas");
  canvas.addComponent<UiRect>().setSizeDelta({200, 100});
  // Plain is created before Child, so the checks show that an error on one node does not end the
  // walk for those after it.
  canvas.createChild("Plain");
  UiRect& child = addChild(canvas, "Child", {30, 40}, {20, 40});
  auto& a = canvas.addComponent<anchors>();
  a.m_Canvas = &canvas;
  rt.runFrame();
  EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
  EXPECT_TRUE(rt.log().contains("\"Canvas/Plain\" or its parent has no UiRect"));
  expectNear(child.anchorMin(), {0.1f, 0.2f}, "the others are still done");
}

// --- AnimatedTextureOffset -------------------------------------------------

Material material(const std::string& name, bool textured = true) {
  Material m;
  m.name = name;
  // A material without a texture still matches by name, but the component's set-up rejects it.
  if (textured) m.mainTexture = Texture::make(64, 16);
  // An authored offset that an update of 0 would overwrite.
  m.setTextureOffset(Material::kMainTexture, {0.9f, 0.3f});
  return m;
}

// A strip on a node of its own and an animated joint, at 25 frames a second.
class TextureOffsetTest : public ::testing::Test {
 protected:
  void SetUp() override { rt.clock().setTargetFrameRate(25); }
  // Makes new nodes at each call and points the fixture at them, so a test that loops destroys the
  // old pair itself. The joint node exists even when withJoint is false; it is just not given to
  // the component. A ratio of 0.25 means four cells across the texture, and a frame rate of 10 an
  // interval of 0.1 s.
  AnimatedTextureOffset& make(std::vector<Material> materials, bool withJoint = true) {
    strip = &rt.createRoot("Strip");
    renderer = &strip->addComponent<SurfaceRenderer>();
    renderer->setSharedMaterials(std::move(materials));
    joint = &rt.createRoot("Joint");
    auto& c = strip->addComponent<AnimatedTextureOffset>();
    if (withJoint) c.jointNode = joint;
    c.materialName = "Strip";
    c.offsetRatio = 0.25f;
    c.frameRate = 10;
    return c;
  }
  Vec2 offset(size_t index) {
    // Reads the renderer's own copies; the shared materials keep their authored offset.
    return renderer->materials()[index].textureOffset(Material::kMainTexture);
  }

  Runtime rt;
  SceneNode* strip = nullptr;
  SceneNode* joint = nullptr;
  SurfaceRenderer* renderer = nullptr;
};

TEST_F(TextureOffsetTest, TheJointsScalePicksTheCellAtMostFrameRateTimesASecond) {
  struct Case {
    const char* name;
    bool isXOffset;
  };
  for (Case c : {Case{"x scale", true}, Case{"y scale drives x", false}}) {
    auto& t = make({material("Strip")});
    t.isXOffset = c.isXOffset;
    std::vector<float> seen;
    int writes = 0;
    Vec2 last = offset(0);
    for (int frame = 0; frame < 16; ++frame) {
      // The joint's scale steps up every frame; only the updates read it.
      float s = static_cast<float>(frame) / 4.0f;
      // The axis that must be ignored holds 7, which would give an offset of 1.75 if it were read.
      joint->setLocalScale(c.isXOffset ? Vec3{s, 7, 1} : Vec3{7, s, 1});
      rt.runFrame();
      if (offset(0) != last) ++writes;
      last = offset(0);
      // Frames 0, 4, 8 and 12 are sampled, where the joint's scale is 0, 1, 2 and 3; times the
      // ratio of 0.25 the last three give 0.25, 0.5 and 0.75. The count of changes shows that the
      // frames in between altered nothing.
      if (frame % 4 == 0) seen.push_back(offset(0).x);
    }
    // Updates in frames 0, 4, 8, 12 (0.1 s counted down in 0.04 s steps):
    // a scale of 0 writes nothing, so the authored 0.9 stays at first.
    EXPECT_EQ(seen, (std::vector<float>{0.9f, 0.25f, 0.5f, 0.75f})) << c.name;
    EXPECT_EQ(writes, 3) << c.name;
    EXPECT_EQ(offset(0).y, 0) << c.name;  // always along x
    EXPECT_EQ(renderer->materials()[0].textureScale(Material::kMainTexture), (Vec2{0.25f, 1}));
    EXPECT_FLOAT_EQ(t.jointScale, 3);
    strip->destroy();
    joint->destroy();
    rt.runFrame();
  }
}

TEST_F(TextureOffsetTest, TheLastMatchingMaterialIsAnimatedAndItsSuffixIsIgnored) {
  auto& t = make({material("Strip"), material("Sky"), material("Strip (Instance)")});
  joint->setLocalScale({2, 1, 1});
  rt.runFrame();
  // Both Strip materials match once the suffix is dropped, and the later index, 2, wins. Scale 2
  // times 0.25 gives the offset 0.5.
  EXPECT_EQ(t.materialNumber, 2);
  EXPECT_EQ(offset(2), (Vec2{0.5f, 0}));
  EXPECT_EQ(offset(0), (Vec2{0.9f, 0.3f}));
  EXPECT_EQ(renderer->materials()[0].textureScale(Material::kMainTexture), (Vec2{1, 1}));
  EXPECT_EQ(renderer->sharedMaterials()[2].textureOffset(Material::kMainTexture),
            (Vec2{0.9f, 0.3f}));  // the node's own copy changed, not the shared one
  EXPECT_TRUE(t.enabled());
  EXPECT_TRUE(rt.log().entries().empty());
}

TEST_F(TextureOffsetTest, AFrameRateOfZeroUpdatesOnceOnly) {
  auto& t = make({material("Strip")});
  t.frameRate = 0;
  joint->setLocalScale({2, 1, 1});
  rt.runFrame();
  EXPECT_EQ(offset(0), (Vec2{0.5f, 0}));
  joint->setLocalScale({3, 1, 1});
  rt.runFor(5);
  EXPECT_EQ(offset(0), (Vec2{0.5f, 0}));
  // One over a rate of zero is infinite, and an infinite timer never runs down, so the change of
  // scale from 2 to 3 is not picked up in five seconds.
  EXPECT_TRUE(std::isinf(t.timer));
}

TEST_F(TextureOffsetTest, AFailedSetUpSwitchesTheComponentOffForGood) {
  struct Case {
    const char* name;
    std::vector<Material> materials;
    bool renderer;
    bool joint;
    const char* error;  // empty: silent
  };
  // In the third case an earlier Strip has a texture, but the last match decides and there is no
  // falling back. A missing joint is the one failure here without a log line.
  const Case cases[] = {
      {"no renderer",
       {},
       false,
       true,
       "Error in AnimatedTextureOffset: Could not find a renderer on this object."},
      {"no matching name", {material("Sky")}, true, true, "Error in Material Name."},
      {"last match without texture",
       {material("Strip"), material("Strip", false)},
       true,
       true,
       "Error in Material Name."},
      {"no joint", {material("Strip")}, true, false, ""},
  };
  for (const Case& c : cases) {
    rt.log().clear();
    auto& t = make(c.materials, c.joint);
    // Taken away after make has added it and before the first frame, so that set-up meets a strip
    // without a renderer.
    if (!c.renderer) strip->removeComponent(*renderer);
    joint->setLocalScale({2, 1, 1});
    rt.runFrames(3);
    EXPECT_FALSE(t.enabled()) << c.name;
    // offset reads through the renderer pointer, which must not be used once that component has
    // been removed.
    if (c.renderer) {
      EXPECT_EQ(offset(0), (Vec2{0.9f, 0.3f})) << c.name;
    }
    if (*c.error) {
      ASSERT_EQ(rt.log().entries().size(), 1u) << c.name;
      EXPECT_EQ(rt.log().entries()[0].level, LogLevel::Error);
      EXPECT_EQ(rt.log().entries()[0].text, c.error) << c.name;
    } else {
      EXPECT_TRUE(rt.log().entries().empty()) << c.name;
    }
    strip->destroy();
    joint->destroy();
    rt.runFrame();
  }
}

// --- Credit ----------------------------------------------------------------

TEST(CreditTest, ThePictureScrollsBySpeedTimesTimeAndGoesOnAfterAPause) {
  Runtime rt;
  rt.clock().setTargetFrameRate(10);
  SceneNode& node = rt.createRoot("Credits");
  auto& view = node.addComponent<RawImageView>();
  view.setUvRect({0.5f, 0, 1, 2});
  auto& credit = node.addComponent<Credit>();
  credit.image = &view;
  credit.speed = 0.1f;
  rt.runFrames(10);
  EXPECT_NEAR(view.uvRect().y, -0.1f, 1e-6f);
  EXPECT_EQ(view.uvRect().x, 0.5f);
  EXPECT_EQ(view.uvRect().width, 1);
  EXPECT_EQ(view.uvRect().height, 2);

  // Hidden, it stands still; shown again, it goes on from there.
  node.setActive(false);
  rt.runFrames(5);
  node.setActive(true);
  credit.speed = 1;
  // The new speed counts from here on: two seconds at 1 take y from -0.1 to -2.1. The five hidden
  // frames added nothing, and the frames at time scale 0 below must not either.
  rt.runFor(2);
  EXPECT_NEAR(view.uvRect().y, -2.1f, 1e-5f);  // no wrapping
  rt.clock().setTimeScale(0);
  rt.runFrames(5);
  EXPECT_NEAR(view.uvRect().y, -2.1f, 1e-5f);
}

// --- SDragComponent ----------------------------------------------------------

class DragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.clock().setTargetFrameRate(10);
    SceneNode& root = rt.createRoot("Switch");
    track = &root.createChild("Track");
    // The knob starts 100 left of the track, which puts the left stop at 400 and its mirror image
    // at 600. The knob's depth of 2 differs from the track's 0, so a drag that changed it would
    // show.
    track->setPosition({500, 30, 0});
    knob = &root.createChild("Knob");
    knob->setPosition({400, 30, 2});
    drag = &root.addComponent<SDragComponent>();
    drag->m_ObjectToDrag = knob;
    drag->m_BackgroundToDrag = track;
  }
  // Plays a script (its times are app time) and returns the knob's x after
  // the frame of each line.
  std::vector<float> play(const std::string& script) {
    std::string error;
    auto parsed = InputScript::parse(script, "test.input", error);
    EXPECT_TRUE(parsed) << error;
    if (!parsed) return {};
    std::vector<double> times;
    // The times are copied first, because the parsed script is moved into the input system next.
    for (const InputAction& a : parsed->actions) times.push_back(a.time);
    rt.system<InputSystem>().play(std::move(*parsed));
    std::vector<float> xs;
    // Frames run until app time reaches the line's time. The slack of 0.0001 s covers sums of 0.1
    // s steps that end a hair short, which would otherwise cost an extra frame and shift the
    // readings.
    for (double t : times) {
      while (rt.clock().unscaledTime() + 1e-4 < t) rt.runFrame();
      xs.push_back(knob->position().x);
    }
    return xs;
  }

  Runtime rt;
  SceneNode* track = nullptr;
  SceneNode* knob = nullptr;
  SDragComponent* drag = nullptr;
};

TEST_F(DragTest, TheKnobMovesBetweenItsStopsAndSnapsToTheSideItIsReleasedOn) {
  rt.runFrame();
  EXPECT_EQ(drag->m_LimitDraggableObject, (std::array<float, 2>{400, 600}));
  EXPECT_EQ(drag->m_LimitAutoPositioning, (std::array<float, 2>{500, 500}));
  ASSERT_NE(knob->getComponent<PointerEventRelay>(), nullptr);
  EXPECT_EQ(knob->getComponent<PointerEventRelay>()->entryCount(), 2u);

  // Positions above 400 and up to 600 are taken over; others leave the knob where it is. A release
  // below 500 goes to 400, one at 500 or more to 600. So 650 leaves 450 standing, a release at 499
  // ends at 400 and one at 500 ends at 600.
  std::vector<float> xs = play(
      "0.2 hold Switch/Knob 450\n"
      "0.3 hold Switch/Knob 650\n"  // past the right stop: stays
      "0.4 hold Switch/Knob 499\n"
      "0.5 release Switch/Knob\n"  // left of the centre: the left stop
      "0.6 hold Switch/Knob 500\n"
      "0.7 release Switch/Knob\n"  // on the centre: the right stop
      "0.8 hold Switch/Knob 450\n"
      "0.9 hold Switch/Knob 400\n"    // exactly on the left stop: no move
      "1.0 hold Switch/Knob 600\n"    // exactly on the right stop: moves
      "1.1 drag Switch/Knob 350\n");  // outside, released left of the centre
  EXPECT_EQ(xs, (std::vector<float>{450, 450, 499, 400, 500, 600, 450, 450, 600, 400}));
  EXPECT_EQ(knob->position().y, 30);
  EXPECT_EQ(knob->position().z, 2);
  EXPECT_TRUE(rt.log().entries().empty());
}

TEST_F(DragTest, AKnobStartingRightOfTheCentreMakesTheSameStops) {
  // From a start at 600 the other stop is mirrored to 400, and the smaller value still comes first
  // in the array. Released at 520, right of 500, the knob goes back to 600.
  knob->setPosition({600, 30, 2});
  rt.runFrame();
  EXPECT_EQ(drag->m_LimitDraggableObject, (std::array<float, 2>{400, 600}));
  EXPECT_EQ(play("0.5 drag Switch/Knob 520\n"), (std::vector<float>{600}));
}

TEST_F(DragTest, AfterTheSwitchGoesTheKnobStillDragsButNothingSnaps) {
  rt.runFrame();
  drag->node().removeComponent(*drag);
  rt.runFrame();
  EXPECT_EQ(play("0.5 drag Switch/Knob 450\n"), (std::vector<float>{400}));
  EXPECT_TRUE(rt.log().entries().empty());
}

// --- STrigger ----------------------------------------------------------------

TEST(STriggerTest, EachTypeAnswersOnlyItsMarkerAndCarriesThePieceKind) {
  struct Case {
    CollisionType type;
    const char* collider;
    bool raised;
  };
  // Each type is tried with its own marker, with the other type's marker, and with a name that is
  // no marker or differs in case.
  const Case cases[] = {
      {CollisionType::Create, "ColliderRight", true},
      {CollisionType::Create, "ColliderLeft", false},
      {CollisionType::Create, "Rock", false},
      {CollisionType::Dissapear, "ColliderLeft", true},
      {CollisionType::Dissapear, "ColliderRight", false},
      {CollisionType::Dissapear, "colliderleft", false},  // names match exactly
  };
  for (const Case& c : cases) {
    Runtime rt;
    SceneNode& world = rt.createRoot("World");
    SceneNode& edge = world.createChild("Edge");
    edge.addComponent<Collider>().setTrigger(true);
    auto& trigger = edge.addComponent<STrigger>();
    trigger.m_CollType = c.type;
    std::vector<std::pair<CollisionType, TypePieceCreate>> heard;
    trigger.m_Trigger.addListener(
        [&](CollisionType t, TypePieceCreate p) { heard.emplace_back(t, p); });
    world.createChild(c.collider).addComponent<Collider>();
    // A piece kind other than the default TPC_TERRAIN, so that the listener's value shows that the
    // one set by name was passed on.
    ASSERT_TRUE(edge.callByName(Name("setTypePiece"), Value(TypePieceCreate::TPC_PARALLAX2)));
    EXPECT_EQ(trigger.getType(), c.type);

    std::string error;
    auto script = InputScript::parse(std::string("0 enter World/Edge World/") + c.collider + "\n",
                                     "t.input", error);
    ASSERT_TRUE(script) << error;
    rt.system<InputSystem>().play(std::move(*script));
    rt.runFrame();
    // An empty list stands for silence, so one comparison covers a missing call, a wrong argument
    // and a call too many.
    std::vector<std::pair<CollisionType, TypePieceCreate>> want;
    if (c.raised) want.emplace_back(c.type, TypePieceCreate::TPC_PARALLAX2);
    EXPECT_EQ(heard, want) << c.collider;
    EXPECT_TRUE(rt.log().entries().empty());
  }
}

TEST(STriggerTest, ScenesNameTheEnumerationsAndTheEmptyComponentLoads) {
  TempDir content;
  content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/s.json"}}}});
  content.writeJson("scenes/s.json", {{"nodes",
                                       {{{"name", "Edge"},
                                         {"components",
                                          {{{"kind", "STrigger"}, {"m_CollType", "Dissapear"}},
                                           {{"kind", "TestCompression"}}}}}}}});
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0)) << rt.log().entries().back().text;
  auto* trigger = rt.find("Edge")->getComponent<STrigger>();
  EXPECT_EQ(trigger->m_CollType, CollisionType::Dissapear);
  // m_TypePiece is not given in the scene and keeps its default, while the text for m_CollType
  // becomes the enumeration's value.
  EXPECT_EQ(trigger->m_TypePiece, TypePieceCreate::TPC_TERRAIN);
  EXPECT_STREQ(STrigger::m_CollRight, "ColliderRight");
  EXPECT_STREQ(STrigger::m_CollLeft, "ColliderLeft");
  const ClassInfo& empty = classInfoOf<TestCompression>();
  EXPECT_TRUE(empty.fields().empty());
  EXPECT_TRUE(empty.methods().empty());
  EXPECT_FALSE(empty.wantsFrame());
}

// --- field annotations -------------------------------------------------------

// A number label's format string and a generated id, marked as the tween and
// the localized components mark theirs.
class AnnotatedLabel : public ComponentOf<AnnotatedLabel> {
 public:
  std::string StringFormat = "{0}";
  std::string stringId;
  static void describe(ClassBuilder<AnnotatedLabel>& b) {
    b.kind("TestAnnotatedLabel");
    b.field("StringFormat", &AnnotatedLabel::StringFormat);
    // applyTo marks the field described just before it, so it has to follow that field's line;
    // placed after the next one, the help box would land on stringId.
    numberFormatHelp().applyTo(b);
    b.field("stringId", &AnnotatedLabel::stringId);
    ReadOnlyAttribute().applyTo(b);
  }
};

TEST(FieldAnnotationTest, ToolsReadHelpBoxesAndReadOnlyFlagsFromTheClassDescription) {
  registerKind<AnnotatedLabel>();  // looked up by its name below
  const ClassInfo* info = ClassInfo::find("TestAnnotatedLabel");
  ASSERT_NE(info, nullptr);
  // The counting label's own box, and the shared one marks the same.
  const ClassInfo* counter = ClassInfo::find("UINumberTween");
  ASSERT_NE(counter, nullptr);
  const FieldMeta& real = counter->field("StringFormat")->meta;
  EXPECT_GT(real.helpHeight, 0);
  for (const char* pattern : {"{0:d}", "{0:x4}", "{0:e}", "{0:f}", "ForceInteger"}) {
    EXPECT_NE(real.help.find(pattern), std::string::npos) << pattern;
  }
  EXPECT_FALSE(real.readOnly);
  // The shared help must match the counting label's in text and height, and neither mark may spill
  // over to the other field.
  const FieldMeta& format = info->field("StringFormat")->meta;
  EXPECT_EQ(format.help, real.help);
  EXPECT_EQ(format.helpHeight, real.helpHeight);
  EXPECT_FALSE(format.readOnly);
  EXPECT_TRUE(info->field("stringId")->meta.readOnly);
  EXPECT_TRUE(info->field("stringId")->meta.help.empty());

  HelpBoxAttribute box("Shown under the field.", 40);
  EXPECT_EQ(box.helpMessage, "Shown under the field.");
  EXPECT_EQ(box.helpHeight, 40);
}

TEST(FieldAnnotationTest, NukoComponentsShowsTheReadOnlyStateOfTheDragSwitch) {
  TempDir out;
  std::string file = (out.path() / "kinds.json").string();
  // The shell writes the program's output into the temporary directory, and a non-zero exit status
  // stops the test before the file is parsed.
  std::string cmd = std::string(NUKO_BINARY) + " components --json SDragComponent > " + file;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto kinds = nlohmann::json::parse(out.read("kinds.json"));
  ASSERT_EQ(kinds.size(), 1u);
  std::map<std::string, bool> readOnly;
  // A field without the key counts as writable. Comparing whole maps makes an added or dropped
  // field fail as well.
  for (const auto& f : kinds[0]["fields"]) readOnly[f["name"]] = f.value("readOnly", false);
  EXPECT_EQ(readOnly, (std::map<std::string, bool>{{"m_ObjectToDrag", false},
                                                   {"m_BackgroundToDrag", false},
                                                   {"m_LimitDraggableObject", true},
                                                   {"m_LimitAutoPositioning", true}}));
}

}  // namespace
}  // namespace nuko::test
