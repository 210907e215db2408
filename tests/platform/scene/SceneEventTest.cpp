#include <gtest/gtest.h>

#include "platform/TestComponents.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

class SceneEventTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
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
  journal().clear();
  src->counted.invoke(7);
  EXPECT_EQ(journal(), (std::vector<std::string>{"sink:Count", "sink:SetText", "sink:Hit"}));
  EXPECT_EQ(sink->hits, 8);
  EXPECT_EQ(sink->lastText, "fixed");
}

TEST_F(SceneEventTest, ABindingThatCannotTakeTheArgumentsFailsTheLoad) {
  EXPECT_FALSE(load(nlohmann::json::array(
      {{{"name", "Source"},
        {"components",
         {{{"kind", "Recorder"},
           {"counted",
            {{{"target", "Source"}, {"kind", "Recorder"}, {"method", "SetText"}}}}}}}}})));
  EXPECT_TRUE(rt.log().contains("scenes/s.json: /nodes/0/components/0/counted/0"));
}

TEST_F(SceneEventTest, CodeListenersMayLeaveAndJoinWhileTheEventRuns) {
  SceneEvent<int32_t> ev;
  std::vector<int> seen;
  ListenerId second = 0;
  ev.addListener([&](int32_t v) {
    seen.push_back(v);
    ev.removeListener(second);                                    // the next one must not run
    ev.addListener([&](int32_t w) { seen.push_back(100 + w); });  // joins for the next raise
  });
  second = ev.addListener([&](int32_t v) { seen.push_back(-v); });
  ev.invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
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
  rt.runFrame();
  rt.find("Source")->getComponent<Recorder>()->pressed.invoke();
  EXPECT_EQ(rt.log().count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace nuko::test
