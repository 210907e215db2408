/*
 * Checks how scenes are loaded and swapped, at once through openScene or over several frames
 * through loadAsync. SetUp writes a manifest with three build indices and opens scene 0, so each
 * test starts with "OldRoot" in the world and can tell by it whether the scene was replaced. An
 * asynchronous load moves on only as frames run, and can be held just short of activation. A scene
 * that cannot be loaded has to leave the current one in place and log one error, which the table
 * of bad scenes checks by the error's text.
 */
#include <gtest/gtest.h>

#include "platform/TestComponents.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using nlohmann::json;

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestComponents();
    journal().clear();
    // Index 2 is listed, but its file is not written here; the tests that open it write their own
    // text first.
    content.writeJson(
        "manifest.json",
        {{"scenes", {{"0", "scenes/a.json"}, {"1", "scenes/b.json"}, {"2", "scenes/bad.json"}}}});
    content.writeJson("scenes/a.json",
                      {{"scene", "A"}, {"nodes", json::array({{{"name", "OldRoot"}}})}});
    content.writeJson("scenes/b.json",
                      {{"scene", "B"}, {"nodes", json::array({{{"name", "NewRoot"}}})}});
    // Recording starts before the first scene opens, so the trace holds "A" as record 0 and "B" as
    // record 1.
    rt.trace().setRecording(true);
    ASSERT_TRUE(rt.openScene(0));
  }
  TempDir content;
  Runtime rt{{content.path()}};
};

TEST_F(SceneLoaderTest, ProgressHoldsAtExactlyPointNineUntilActivationIsAllowed) {
  auto op = rt.sceneLoader().loadAsync(1);
  // Set before any frame runs, so the load cannot activate the scene first.
  op->allowSceneActivation = false;
  EXPECT_EQ(op->progress(), 0.0f);
  float last = 0;
  for (int i = 0; i < 20; ++i) {
    rt.runFrame();
    // Progress may stand still from one frame to the next but must not fall back.
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  // Exact on purpose: a caller may compare with 0.9f to learn that the load waits for permission.
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  // While the load is held the old scene is still whole; the swap comes in the frame after
  // activation is allowed.
  EXPECT_NE(rt.find("OldRoot"), nullptr);
  op->allowSceneActivation = true;
  rt.runFrame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(rt.find("OldRoot"), nullptr);
  EXPECT_NE(rt.find("NewRoot"), nullptr);
  EXPECT_EQ(rt.activeSceneIndex(), 1);
  auto scenes = rt.trace().recordsOf("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["name"], "B");
}

TEST_F(SceneLoaderTest, SingleModeKeepsOnlyRootsMarkedToStay) {
  SceneNode& kept = rt.createRoot("Service");
  kept.keepAcrossScenes();
  SceneNode& child = rt.find("OldRoot")->createChild("Child");
  child.keepAcrossScenes();  // only roots can stay: logged, ignored
  EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
  auto op = rt.sceneLoader().loadAsync(1);
  while (!op->isDone()) rt.runFrame();
  std::vector<std::string> names;
  for (auto& r : rt.roots()) names.push_back(r->name());
  // The kept root stands before the roots of the new scene, and "OldRoot" is gone in spite of the
  // mark on its child.
  EXPECT_EQ(names, (std::vector<std::string>{"Service", "NewRoot"}));
}

struct BadScene {
  const char* what;
  std::string text;
  const char* expected;  // part of the one error line
  // GoogleTest finds this by its name and prints the short label instead of the bytes of the
  // struct.
  friend void PrintTo(const BadScene& b, std::ostream* os) { *os << b.what; }
};

// Takes the fixture from SceneLoaderTest, so each bad scene is loaded over an open scene "A".
class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, FailsWithOneClearErrorAndKeepsTheCurrentScene) {
  content.write("scenes/bad.json", GetParam().text);
  rt.log().clear();
  auto op = rt.sceneLoader().loadAsync(2);
  for (int i = 0; i < 10; ++i) rt.runFrame();
  EXPECT_TRUE(op->failed());
  // A failed load does not count as done, so a loop that waits for isDone alone would not see the
  // failure.
  EXPECT_FALSE(op->isDone());
  ASSERT_EQ(rt.log().count(LogLevel::Error), 1u);
  EXPECT_NE(rt.log().entries()[0].text.find(GetParam().expected), std::string::npos)
      << rt.log().entries()[0].text;
  EXPECT_NE(rt.find("OldRoot"), nullptr);
  EXPECT_EQ(rt.activeSceneIndex(), 0);
}

// Wraps one node as a scene, which is why the expected paths begin with /nodes/0.
json scene(json node) {
  return {{"nodes", json::array({std::move(node)})}};
}

// Builds a chain of nodes, each the only child of the one before: nested(2) gives a node "n" that
// holds a node "n" with no children.
std::string nested(int depth) {
  std::string text = R"({"nodes": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST_F(SceneLoaderTest, OpeningASceneWhoseNameIsNotAStringFailsWithOneError) {
  content.write("scenes/bad.json", R"({"scene": ["B"], "nodes": [{"name": "NewRoot"}]})");
  rt.log().clear();
  EXPECT_FALSE(rt.openScene(2));
  ASSERT_EQ(rt.log().count(LogLevel::Error), 1u);
  EXPECT_TRUE(rt.log().contains("scenes/bad.json: /scene: expected the scene's name as a string"));
  // The node list itself is valid, yet none of it may reach the world when the scene's name is
  // wrong.
  EXPECT_EQ(rt.find("NewRoot"), nullptr);
  EXPECT_NE(rt.find("OldRoot"), nullptr);
}

TEST_F(SceneLoaderTest, NodesNestedToTheLimitStillLoad) {
  // 256 levels are the most that load; the table below has a far deeper scene that must end in an
  // error.
  content.write("scenes/b.json", nested(256));
  EXPECT_TRUE(rt.openScene(1));
  EXPECT_NE(rt.find("n"), nullptr);
}

// Each case gives a label, the text of the scene and a part of the expected error. Most name the
// exact value at fault by its path, so a change in how paths are built shows here.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadScene{"malformed", "{\"nodes\": [", "scenes/bad.json: not valid JSON"},
        BadScene{"no nodes", "{\"scene\": \"x\"}",
                 "scenes/bad.json: /: a scene lists its \"nodes\""},
        BadScene{"unknown kind",
                 scene({{"name", "N"}, {"components", {{{"kind", "Nope"}}}}}).dump(),
                 "scenes/bad.json: /nodes/0/components/0/kind: unknown component kind \"Nope\""},
        BadScene{
            "unknown field",
            scene({{"name", "N"}, {"components", {{{"kind", "Recorder"}, {"tagg", "x"}}}}}).dump(),
            "/nodes/0/components/0/tagg: Recorder has no field \"tagg\""},
        BadScene{
            "wrong type",
            scene({{"name", "N"}, {"components", {{{"kind", "Recorder"}, {"tag", 3}}}}}).dump(),
            "/nodes/0/components/0/tag: expected a string"},
        BadScene{"dangling reference",
                 scene({{"name", "N"},
                        {"children",
                         {{{"name", "K"},
                           {"components", {{{"kind", "Recorder"}, {"buddy", "N/Gone"}}}}}}}})
                     .dump(),
                 "/nodes/0/children/0/components/0/buddy: no node at \"N/Gone\""},
        BadScene{"missing required reference",
                 scene({{"name", "N"}, {"components", {{{"kind", "Needy"}}}}}).dump(),
                 "Needy on \"N\" needs \"partner\""},
        BadScene{"bad transform", scene({{"name", "N"}, {"position", {1, 2}}}).dump(),
                 "/nodes/0/position: expected [x, y, z]"},
        BadScene{"unknown node key", scene({{"name", "N"}, {"colour", 1}}).dump(),
                 "/nodes/0/colour: a node has no \"colour\""},
        BadScene{"number past the double range",
                 R"({"nodes": [{"name": "N", "position": [1e400, 0, 0]}]})",
                 "scenes/bad.json: cannot be read as JSON"},
        BadScene{"scene name not a string", R"({"scene": 5, "nodes": []})",
                 "scenes/bad.json: /scene: expected the scene's name as a string"},
        BadScene{"nodes nested too deep", nested(30000), "nodes nest more than 256 levels deep"}),
    [](const auto& info) {
      // GoogleTest allows no spaces in the name of a test, so "no nodes" becomes "no_nodes".
      // Labels must stay distinct after this.
      std::string n = info.param.what;
      for (char& c : n) {
        if (c == ' ') c = '_';
      }
      return n;
    });

TEST_F(SceneLoaderTest, UnknownBuildIndexFails) {
  rt.log().clear();
  // The manifest lists 0 to 2, so this fails without a scene file being named.
  auto op = rt.sceneLoader().loadAsync(42);
  rt.runFrames(3);
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(rt.log().contains("no scene has build index 42"));
}

TEST_F(SceneLoaderTest, ReferencesResolveRelativeAndAcrossTheScene) {
  // Three ways to name a target: "." is the component's own node, "R" is looked up from the roots
  // even when written on a child, and "./M" starts at the node that holds the component.
  content.writeJson(
      "scenes/b.json",
      scene({{"name", "R"},
             {"components", {{{"kind", "Needy"}, {"partner", "."}}}},
             {"children",
              {{{"name", "K"}, {"components", {{{"kind", "Recorder"}, {"buddy", "R"}}}}},
               {{"name", "L"},
                {"components", {{{"kind", "Recorder"}, {"buddy", "./M"}}}},
                {"children", {{{"name", "M"}}}}}}}}));
  ASSERT_TRUE(rt.openScene(1));
  SceneNode* r = rt.find("R");
  // The JSON lists no Recorder on "R"; Needy brings it in, and "partner" then finds it on the same
  // node.
  EXPECT_EQ(r->getComponent<Needy>()->partner.get(), r->getComponent<Recorder>())
      << "a required component is added before the kind that needs it";
  EXPECT_EQ(rt.find("R/K")->getComponent<Recorder>()->buddy.get(), r);
  EXPECT_EQ(rt.find("R/L")->getComponent<Recorder>()->buddy.get(), rt.find("R/L/M"));
}

}  // namespace
}  // namespace nuko::test
