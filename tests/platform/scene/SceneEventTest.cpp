/*
 * Checks how a SceneEvent reaches its listeners, both those bound in scene JSON and those added
 * from code. The fixture writes a one-scene content folder and opens it; a test then finds the
 * Recorder on "Source", invokes one of its events and reads the effect from the journal, the
 * target's fields or the log. Bindings are checked once when the scene loads and again when a call
 * arrives, since a target node may hold several components with a method of the same name.
 */
#include <gtest/gtest.h>

#include "platform/TestComponents.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

class SceneEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestComponents();
    journal().clear();
  }
  // Writes the nodes as the scene with build index 0 and opens it; false means that the scene was
  // refused, with the reason in the runtime's log.
  bool load(const nlohmann::json& nodes) {
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/s.json"}}}});
    content.writeJson("scenes/s.json", {{"nodes", nodes}});
    return rt.openScene(0);
  }
  TempDir content;
  Runtime rt{{content.path()}};
};

TEST_F(SceneEventTest, BoundListenersRunInBindingOrderWithTheirArguments) {
  ASSERT_TRUE(load(nlohmann::json::array(
      {{{"name", "Source"},
        {"components",
         {{{"kind", "Recorder"},
           {"tag", "src"},
           {"counted",
            {{{"target", "Sink"}, {"kind", "Recorder"}, {"method", "Count"}},
             {{"target", "Sink"}, {"kind", "Recorder"}, {"method", "SetText"}, {"arg", "fixed"}},
             {{"target", "Sink"}, {"method", "Hit"}, {"args", "none"}}}}}}}},
       {{"name", "Sink"}, {"components", {{{"kind", "Recorder"}, {"tag", "sink"}}}}}})));
  auto* src = rt.find("Source")->getComponent<Recorder>();
  auto* sink = rt.find("Sink")->getComponent<Recorder>();
  // Drops whatever was journalled while the scene loaded, so the comparison sees the calls of this
  // invoke alone.
  journal().clear();
  // Count receives the 7, SetText gets its own "arg" in place of it, and Hit is called with no
  // argument and adds 1, so hits ends at 7 + 1 = 8.
  src->counted.invoke(7);
  EXPECT_EQ(journal(), (std::vector<std::string>{"sink:Count", "sink:SetText", "sink:Hit"}));
  EXPECT_EQ(sink->hits, 8);
  EXPECT_EQ(sink->lastText, "fixed");
}

TEST_F(SceneEventTest, ABindingThatCannotTakeTheArgumentsFailsTheLoad) {
  // The event passes an int and the binding gives no "arg" to replace it, so SetText, which takes
  // a text, cannot be called.
  EXPECT_FALSE(load(nlohmann::json::array(
      {{{"name", "Source"},
        {"components",
         {{{"kind", "Recorder"},
           {"counted",
            {{{"target", "Source"}, {"kind", "Recorder"}, {"method", "SetText"}}}}}}}}})));
  EXPECT_TRUE(rt.log().contains("scenes/s.json: /nodes/0/components/0/counted/0"));
}

// Takes a number where the recorder takes a text, under the same name.
class NumberSink : public ComponentOf<NumberSink> {
 public:
  static void describe(ClassBuilder<NumberSink>& b) {
    b.kind("TestNumberSink");
    b.method<&NumberSink::SetText>("SetText");
  }
  void SetText(int32_t) {}
};
TEST_F(SceneEventTest, ACallThatCannotTakeItsArgumentNamesTheNodeAndTheBinding) {
  // The binding fits one component of the node (the load accepts it) and
  // not the other, which logs.
  registerKind<NumberSink>();
  ASSERT_TRUE(load(nlohmann::json::array(
      {{{"name", "Source"},
        {"components",
         {{{"kind", "Recorder"}, {"counted", {{{"target", "Box/Sink"}, {"method", "SetText"}}}}}}}},
       {{"name", "Box"},
        {"children",
         {{{"name", "Sink"},
           {"components",
            {{{"kind", "Recorder"}, {"tag", "sink"}}, {{"kind", "TestNumberSink"}}}}}}}}})))
      << rt.log().entries().back().text;
  rt.find("Source")->getComponent<Recorder>()->counted.invoke(7);
  // One error for two components: the call that fits TestNumberSink goes through without a word.
  ASSERT_EQ(rt.log().count(LogLevel::Error), 1u);
  const std::string& said = rt.log().entries().back().text;
  EXPECT_NE(said.find("Recorder.SetText(string) cannot take (int); call skipped"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("\"Box/Sink\""), std::string::npos) << said;
  EXPECT_NE(said.find("scenes/s.json, /nodes/0/components/0/counted/0"), std::string::npos) << said;
  rt.log().clear();
  rt.find("Box/Sink")->callByName(Name("SetText"), Value(int32_t{1}));  // from code: no origin
  EXPECT_EQ(rt.log().entries().back().text.find("called by"), std::string::npos);
}

TEST_F(SceneEventTest, CodeListenersMayLeaveAndJoinWhileTheEventRuns) {
  SceneEvent<int32_t> ev;
  std::vector<int> seen;
  // Captured by reference, because the id is known only after the first listener has been added.
  ListenerId second = 0;
  ev.addListener([&](int32_t v) {
    seen.push_back(v);
    ev.removeListener(second);                                    // the next one must not run
    ev.addListener([&](int32_t w) { seen.push_back(100 + w); });  // joins for the next raise
  });
  second = ev.addListener([&](int32_t v) { seen.push_back(-v); });
  ev.invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  // The first listener pushes 2 and adds another joiner, which waits; the joiner from the first
  // raise then pushes 100 + 2.
  ev.invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

TEST_F(SceneEventTest, ListenerOnADestroyedNodeIsSkipped) {
  ASSERT_TRUE(load(nlohmann::json::array(
      {{{"name", "Source"},
        {"components",
         {{{"kind", "Recorder"},
           {"pressed", {{{"target", "Sink"}, {"kind", "Recorder"}, {"method", "Hit"}}}}}}}},
       {{"name", "Sink"}, {"components", {{{"kind", "Recorder"}}}}}})));
  rt.find("Sink")->destroy();
  // The frame lets the destruction finish, so the invoke meets a binding whose target is gone.
  rt.runFrame();
  rt.find("Source")->getComponent<Recorder>()->pressed.invoke();
  EXPECT_EQ(rt.log().count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace nuko::test
