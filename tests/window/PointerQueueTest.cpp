// What the person does in the window reaches the scene in the Input phase of
// the next frame, as every other input does: the demo's main screen on the
// virtual clock, with the window's pointer and no display.

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/Runtime.h"
#include "support/DemoRuntime.h"
#include "support/TestContent.h"
#include "window/PointerInput.h"

namespace nuko::test {
namespace {

// Nuko's middle in design pixels: his 560x560 rectangle around (540, 1344).
constexpr Vec2 kNukoMiddle{540, 1344};

class PointerQueueTest : public ::testing::Test {
 protected:
  PointerQueueTest() {
    rt = recordedDemo(data.path());
    pointer = std::make_shared<PointerInput>(*rt, nullptr);
    queue = &rt->system<PointerQueue>();
    queue->bind(pointer);
  }
  // Runs until the main screen has been activated, at the end of a frame:
  // its components have not had their first frame yet.
  void openTheMainScreen() {
    ASSERT_TRUE(rt->openScene(0));
    while (rt->activeSceneIndex() != 1 && rt->clock().unscaledTime() < 5) rt->runFrame();
    ASSERT_EQ(rt->activeSceneIndex(), 1);
    ASSERT_EQ(rt->trace().recordsOf("scene ready").size(), 1u) << "only the launch scene's";
  }
  void tapNuko() {
    queue->push(PointerQueue::Kind::Press, kNukoMiddle);
    queue->push(PointerQueue::Kind::Release, kNukoMiddle);
  }
  // The readiness, touch and animation records of the trace from the main
  // screen's readiness on, with what they name.
  std::vector<std::string> sinceTheMainScreenIsReady() {
    std::vector<std::string> out;
    for (const auto& r : rt->trace().records()) {
      const std::string event = r["event"];
      if (event != "scene ready" && event != "tap" && event != "click" && event != "animation") {
        continue;
      }
      std::string line = event + " " + r.value("node", r.value("name", std::string()));
      if (r.contains("state")) line += " " + r["state"].get<std::string>();
      if (out.empty() && line != "scene ready Main") continue;
      out.push_back(line);
    }
    return out;
  }

  TempDir data;
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<PointerInput> pointer;
  PointerQueue* queue = nullptr;
};

TEST_F(PointerQueueTest, ATapInTheFrameAScreenOpensReachesItAfterItsFirstFrame) {
  openTheMainScreen();
  // The child's finger comes down on Nuko before the main screen has run a
  // frame of its own; it waits for the next frame's Input phase.
  tapNuko();
  EXPECT_TRUE(rt->trace().recordsOf("tap").empty());
  rt->runFrame();
  EXPECT_EQ(sinceTheMainScreenIsReady(),
            (std::vector<std::string>{"scene ready Main", "tap Main/Nuko", "click Main/Nuko",
                                      "animation Main/Nuko LieDown"}));
}

TEST_F(PointerQueueTest, TouchesLeftWhenTheWindowIsGoneAreDropped) {
  openTheMainScreen();
  rt->runFrame();
  tapNuko();
  pointer.reset();
  rt->runFrame();
  EXPECT_TRUE(rt->trace().recordsOf("tap").empty());
  // Nor do they come back with a later pointer.
  pointer = std::make_shared<PointerInput>(*rt, nullptr);
  queue->bind(pointer);
  rt->runFrame();
  EXPECT_TRUE(rt->trace().recordsOf("tap").empty());
}

}  // namespace
}  // namespace nuko::test
