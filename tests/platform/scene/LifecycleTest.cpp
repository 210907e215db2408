/*
 * Follows components through their hooks by comparing a shared journal of "tag:hook" entries with
 * the expected sequence. The fixture writes two scenes to a temporary directory, and the tests
 * open one, run frames and clear the journal just before the part they measure. Together they fix
 * the order of creation, activation, first frame, fixed steps, frame and deactivation, also across
 * a background scene load. The last two tests need no content and check transforms and tree
 * searches on nodes made in code.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/TestComponents.h"
#include "platform/scene/RuntimeSystem.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

// Drops the entries of the named hooks, whatever their tag. The colon is part of the match, so
// "frame" removes "root:frame" but would not touch a hook whose name merely ends in those letters.
std::vector<std::string> without(const std::vector<std::string>& in,
                                 std::initializer_list<const char*> hooks) {
  std::vector<std::string> out;
  for (auto& s : in) {
    bool drop = false;
    for (const char* h : hooks) drop = drop || s.ends_with(std::string(":") + h);
    if (!drop) out.push_back(s);
  }
  return out;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any scene is opened, since the scene files refer to Recorder by its kind name.
    registerTestComponents();
    journal().clear();
    content.writeJson("manifest.json",
                      {{"scenes", {{"0", "scenes/a.json"}, {"1", "scenes/b.json"}}}});
    content.writeJson(
        "scenes/a.json",
        {{"nodes",
          nlohmann::json::array(
              {{{"name", "Root"},
                {"components", {{{"kind", "Recorder"}, {"tag", "root"}}}},
                {"children",
                 {{{"name", "Kid"}, {"components", {{{"kind", "Recorder"}, {"tag", "kid"}}}}},
                  {{"name", "Off"},
                   {"active", false},
                   {"components", {{{"kind", "Recorder"}, {"tag", "off"}}}}}}}}})}});
    content.writeJson(
        "scenes/b.json",
        {{"nodes",
          nlohmann::json::array(
              {{{"name", "B"}, {"components", {{{"kind", "Recorder"}, {"tag", "b"}}}}}})}});
  }
  TempDir content;
};

TEST_F(LifecycleTest, SceneNodesAreAllCreatedAndActivatedBeforeAnyFirstFrame) {
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  // Each node is created and activated before its child is. The tags already appear here because
  // the scene data is applied before the creation hook, and the inactive node is absent
  // altogether.
  EXPECT_EQ(journal(), (std::vector<std::string>{"root:created", "root:activated", "kid:created",
                                                 "kid:activated"}));
  journal().clear();
  rt.runFrame();
  // First frames, then fixed steps (none yet at 1/60 s), then frames.
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"root:first", "kid:first", "root:frame", "kid:frame"}));
}

TEST_F(LifecycleTest, InactiveNodeIsCreatedOnItsFirstActivationOnly) {
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  rt.runFrame();
  journal().clear();
  SceneNode* off = rt.find("Root/Off");
  ASSERT_NE(off, nullptr);
  off->setActive(true);
  off->setActive(false);
  off->setActive(true);
  // Creation happens once, however often the node is switched; activation is repeated each time.
  EXPECT_EQ(journal(), (std::vector<std::string>{"off:created", "off:activated", "off:deactivated",
                                                 "off:activated"}));
  journal().clear();
  rt.runFrame();
  // Although the node was activated twice before this frame, its first-frame hook must run a
  // single time.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "off:first"), 1);
}

TEST_F(LifecycleTest, DeactivatingASubtreeGoesNodeFirstDepthFirst) {
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  rt.runFrame();
  journal().clear();
  rt.find("Root")->setActive(false);
  EXPECT_EQ(journal(), (std::vector<std::string>{"root:deactivated", "kid:deactivated"}));
  journal().clear();
  rt.runFrame();
  EXPECT_TRUE(journal().empty()) << "inactive components get no frame hooks";
  // Coming back repeats only the activation: neither creation nor the first frame is journaled
  // here.
  rt.find("Root")->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"root:activated", "kid:activated"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameButKeepsItsNodeActive) {
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  rt.runFrame();
  auto* kid = rt.find("Root/Kid")->getComponent<Recorder>();
  journal().clear();
  // The deactivation is journaled at once, before the frame, and the other component's frame hook
  // goes on as usual.
  kid->setEnabled(false);
  rt.runFrame();
  EXPECT_EQ(without(journal(), {"fixed"}),
            (std::vector<std::string>{"kid:deactivated", "root:frame"}));
  EXPECT_TRUE(rt.find("Root/Kid")->activeInHierarchy());
}

TEST_F(LifecycleTest, FrameRunsItsPhasesInTheDocumentedOrder) {
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  rt.clock().setTargetFrameRate(25);
  rt.runFrame();  // first frames done
  journal().clear();
  // A delay of 0 does not mean an immediate call: it is made within the next frame, after the
  // frame hooks.
  rt.find("Root/Kid")->getComponent<Recorder>()->timedCall("Hit", 0);
  rt.runFrame();
  // 0.04 s is two fixed steps; onFrame after them; the timed call after onFrame.
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"root:fixed", "kid:fixed", "root:fixed", "kid:fixed",
                                      "root:frame", "kid:frame", "kid:Hit"}));
}

TEST_F(LifecycleTest, DestroyedNodeIsDeactivatedThenGoneAtEndOfFrame) {
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  rt.runFrame();
  journal().clear();
  SceneNode* root = rt.find("Root");
  // A Ref can still be tested after the node is freed, which a plain pointer could not. Only the
  // root is destroyed below, so this also shows that children go with their parent.
  Ref<SceneNode> kidRef(rt.find("Root/Kid"));
  root->destroy();
  EXPECT_TRUE(kidRef) << "destruction waits for the end of the frame";
  rt.runFrame();
  EXPECT_FALSE(kidRef);
  EXPECT_EQ(rt.find("Root"), nullptr);
  EXPECT_EQ(without(journal(), {"frame", "fixed"}),
            (std::vector<std::string>{"root:deactivated", "kid:deactivated"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeGetsItsHooksAndCanBeRemoved) {
  Runtime rt({content.path()});
  SceneNode& n = rt.createRoot("Loose");
  auto& r = n.addComponent<Recorder>();
  // The tag is set after the component was attached, so the first two hooks are journaled under
  // the question mark and the later ones under the new tag.
  r.tag = "loose";
  rt.runFrame();
  Ref<Recorder> ref(&r);
  // Removal deactivates the component; the Ref is checked only after a frame has passed.
  n.removeComponent(r);
  rt.runFrame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(
      without(journal(), {"frame", "fixed"}),
      (std::vector<std::string>{"?:created", "?:activated", "loose:first", "loose:deactivated"}));
}

TEST_F(LifecycleTest, SceneLoadFirstFramesRunAfterTheWholeSceneIsActive) {
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  rt.runFrame();
  auto op = rt.sceneLoader().loadAsync(1);
  journal().clear();
  while (!op->isDone()) rt.runFrame();
  auto frames = without(journal(), {"frame", "fixed"});
  // The old scene is deactivated in full before anything of the new one is created. The new
  // first-frame hook is missing on purpose: it belongs to the frame after the load is done.
  std::vector<std::string> expected{"root:deactivated", "kid:deactivated", "b:created",
                                    "b:activated"};
  EXPECT_EQ(frames, expected);
  journal().clear();
  rt.runFrame();
  EXPECT_EQ(without(journal(), {"fixed"}), (std::vector<std::string>{"b:first", "b:frame"}));
}

// Notes the Input phase in the journal, where touches reach the scene.
class InputPhaseNote : public RuntimeSystem {
 public:
  // Selects the phase in which update() is called, and so where "input" lands in the journal.
  static constexpr FramePhase kPhase = FramePhase::Input;
  explicit InputPhaseNote(Runtime&) {}
  void update(Runtime&) override { journal().push_back("input"); }
};

TEST_F(LifecycleTest, ASceneIsReadyOnceItsFirstFramesRanAndBeforeTheInputPhase) {
  Runtime rt({content.path()});
  rt.system<InputPhaseNote>();
  // Trace events go to the same journal as the hooks, which is what lets one comparison check
  // their order against each other.
  rt.trace().addListener([](const nlohmann::ordered_json& r) {
    journal().push_back("trace " + r["event"].get<std::string>() + " " +
                        r.value("name", std::string()));
  });
  ASSERT_TRUE(rt.openScene(0));
  // Drops the creation entries and whatever was traced while opening, leaving just the frame
  // below.
  journal().clear();
  rt.runFrame();
  EXPECT_EQ(without(journal(), {"fixed"}),
            (std::vector<std::string>{"root:first", "kid:first", "trace scene ready scenes/a.json",
                                      "input", "root:frame", "kid:frame"}));
  // A scene loaded in the background is activated at the end of a frame; it
  // is ready in the next one, once.
  auto op = rt.sceneLoader().loadAsync(1);
  while (!op->isDone()) rt.runFrame();
  // Taken once the load is done but before another frame runs, when the new scene must not have
  // been reported ready yet.
  std::vector<std::string> shown = without(journal(), {"fixed", "frame"});
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "trace scene ready scenes/b.json"), 0);
  journal().clear();
  // Three frames give three input entries but a single ready entry, placed before the first of
  // them.
  rt.runFrames(3);
  EXPECT_EQ(without(journal(), {"fixed", "frame"}),
            (std::vector<std::string>{"b:first", "trace scene ready scenes/b.json", "input",
                                      "input", "input"}));
}

TEST(SceneNodeTest, WorldTransformFollowsParents) {
  Runtime rt;
  SceneNode& parent = rt.createRoot("P");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalEulerAngles({0, 0, 90});
  parent.setLocalScale({2, 2, 2});
  SceneNode& child = parent.createChild("C");
  child.setLocalPosition({1, 0, 0});
  // Scale is applied first, then rotation, then translation: (1,0,0) becomes (2,0,0), turns by 90
  // degrees into (0,2,0) and moves to (10,2,0).
  Vec3 p = child.position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  // The position is given in world space, so it has to be converted back through the parent's
  // move, turn and scale. The child's rotation is not affected and still reads 90 degrees, all
  // from the parent.
  child.setPosition({0, 0, 0});
  EXPECT_NEAR(child.position().x, 0, 1e-4);
  EXPECT_NEAR(child.position().y, 0, 1e-4);
  EXPECT_NEAR(child.eulerAngles().z, 90, 1e-3);
}

TEST(SceneNodeTest, WalkSkipsInactiveSubtreesAndFindByKindSeesActiveOnes) {
  Runtime rt;
  SceneNode& a = rt.createRoot("A");
  SceneNode& b = a.createChild("B");
  SceneNode& c = b.createChild("C");
  SceneNode& d = a.createChild("D");
  b.addComponent<Recorder>();
  c.addComponent<Recorder>();
  d.addComponent<Recorder>();
  // C keeps its own active flag but is inactive through its parent. The walk therefore skips both
  // B and C, and the default search finds only the Recorder on D; passing true finds all three.
  b.setActive(false);
  std::vector<std::string> seen;
  a.walk([&](SceneNode& n) {
    seen.push_back(n.name());
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(rt.findAll<Recorder>().size(), 1u);
  EXPECT_EQ(rt.findAll<Recorder>(true).size(), 3u);
}

}  // namespace
}  // namespace nuko::test
