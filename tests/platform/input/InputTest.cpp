/*
 * Drives a running scene from small text scripts and checks what reaches its nodes. The fixture
 * writes a manifest and a scene into a temporary folder and opens it; a test then queues a parsed
 * script, which takes effect as frames are run. Results come back through the shared touches()
 * list, relay callbacks, the Recorder's hit count, the trace and the log. The last test calls the
 * parser alone, with no runtime.
 */
#include <gtest/gtest.h>

#include "platform/TestComponents.h"
#include "platform/input/Collider.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEventRelay.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/ToggleControl.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

// The list outlives a single test because it is a function-local static, so SetUp must empty it or
// one test would see another's entries.
std::vector<std::string>& touches() {
  static std::vector<std::string> t;
  return t;
}

// Notes what a person's input did to its node.
class Touchy : public ComponentOf<Touchy> {
 public:
  // Set in the scene on World only. With it on elsewhere, one back press would be noted once per
  // watching node.
  bool watchBack = false;
  static void describe(ClassBuilder<Touchy>& b) {
    b.kind("Touchy");
    b.field("watchBack", &Touchy::watchBack);
  }
  void onPointerDown() override { touches().push_back(node().name() + ":down"); }
  void onColliderEntered(const ColliderContact& other) override {
    touches().push_back(node().name() + ":entered by " + other.name);
  }
  // The back key is polled once a frame, so a press that stayed visible for two frames would leave
  // two entries with different frame numbers.
  void onFrame() override {
    if (watchBack && backKeyPressed()) {
      touches().push_back("back at frame " + std::to_string(runtime().clock().frameCount()));
    }
  }
};

using Journal = std::vector<std::string>;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kinds must be registered before openScene, since the scene file names its components by
    // kind.
    registerTestComponents();
    registerKind<Touchy>();
    touches().clear();
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/s.json"}}}});
    content.writeJson(
        "scenes/s.json",
        {{"nodes",
          {{{"name", "World"},
            {"components",
             {{{"kind", "Touchy"}, {"watchBack", true}}, {{"kind", "Recorder"}, {"tag", "world"}}}},
            {"children",
             {{{"name", "Nuko"},
               {"position", {100, 200, 0}},
               {"components", {{{"kind", "Collider"}}, {{"kind", "Touchy"}}}}},
              {{"name", "Voice"}, {"components", {{{"kind", "ToggleControl"}}}}},
              {{"name", "Knob"},
               {"position", {400, 50, 0}},
               {"components",
                {{{"kind", "PointerEventRelay"},
                  {"onDrag",
                   {{{"target", "World"},
                     {"kind", "Recorder"},
                     {"method", "Hit"},
                     {"args", "none"}}}}}}}},
              {{"name", "Edge"},
               {"components", {{{"kind", "Collider"}, {"isTrigger", true}}, {{"kind", "Touchy"}}}}},
              {{"name", "ColliderRight"}, {"components", {{{"kind", "Collider"}}}}},
              {{"name", "Plain"}}}}}}}});
    ASSERT_TRUE(rt.openScene(0));
    // Recording starts after the scene is open, so the counts taken from the trace cover only what
    // the script causes.
    rt.trace().setRecording(true);
  }
  void play(const std::string& script) {
    std::string error;
    auto parsed = InputScript::parse(script, "test.input", error);
    // ASSERT_TRUE leaves only this helper, not the calling test. It does keep the next line from
    // dereferencing an empty result.
    ASSERT_TRUE(parsed) << error;
    rt.system<InputSystem>().play(std::move(*parsed));
  }
  // Declared before rt because rt is built from its path. Members are destroyed in reverse, so the
  // folder also outlasts the runtime.
  TempDir content;
  Runtime rt{{content.path()}};
};

TEST_F(InputTest, AScriptTapsTogglesAndPressesBackAtItsTimes) {
  // Comment lines and blank lines are skipped. Tap and toggle share the time 0.05 and both act in
  // the same frame.
  play(
      "# what the child does\n"
      "0.05 tap World/Nuko\n"
      "0.05 toggle World/Voice\n"
      "\n"
      "0.1 back\n");
  rt.runFrames(3);  // 1/60 s each: the taps come in frame 3
  EXPECT_EQ(touches(), (Journal{"Nuko:down"}));
  EXPECT_TRUE(rt.find("World/Voice")->getComponent<ToggleControl>()->isOn());
  // A tap also moves the pointer to the tapped node, here to Nuko's authored position.
  EXPECT_EQ(rt.system<InputSystem>().pointerPosition(), (Vec2{100, 200}));
  // This reaches frame 7, one past the back press at 0.1 s (6/60), so a press seen twice would
  // show.
  rt.runFrames(4);
  // Pressed in frame 6 only: the frames after it do not see it again.
  EXPECT_EQ(touches(), (Journal{"Nuko:down", "back at frame 6"}));
  EXPECT_TRUE(rt.system<InputSystem>().scriptDone());
  EXPECT_EQ(rt.trace().recordsOf("tap").size(), 1u);
  EXPECT_EQ(rt.trace().recordsOf("back").size(), 1u);
}

TEST_F(InputTest, DragsRelayPointerPositionsInOrder) {
  std::vector<std::string> seen;
  auto* relay = rt.find("World/Knob")->getComponent<PointerEventRelay>();
  // The callback compares the position handed to it with the global pointer position; equal
  // numbers show the pointer is moved before the event is sent.
  relay->addEntry(PointerEventKind::Drag, [&](const PointerEventData& d) {
    seen.push_back("drag " + std::to_string(static_cast<int>(d.position.x)) + " " +
                   std::to_string(static_cast<int>(pointerPosition().x)));
  });
  relay->addEntry(PointerEventKind::EndDrag, [&](const PointerEventData& d) {
    seen.push_back("end " + std::to_string(static_cast<int>(d.position.x)));
  });
  relay->addEntry(PointerEventKind::BeginDrag, [&](const PointerEventData& d) {
    seen.push_back("begin " + std::to_string(static_cast<int>(d.position.x)));
  });
  // The first hold begins the drag at the knob's own x of 400 and then drags to 450. The second
  // hold only drags to 650, and release ends there. A single drag action does all three steps:
  // begin 400, drag 499, end 499.
  play(
      "0 hold World/Knob 450\n0.02 hold World/Knob 650\n0.04 release World/Knob\n"
      "0.06 drag World/Knob 499\n");
  rt.runFor(0.1);
  EXPECT_EQ(seen, (std::vector<std::string>{"begin 400", "drag 450 450", "drag 650 650", "end 650",
                                            "begin 400", "drag 499 499", "end 499"}));
  // One hit for each Drag event, at 450, 650 and 499. Begin and end do not reach the binding, and
  // callbacks added in code do not replace the one authored in the scene.
  EXPECT_EQ(rt.find("World")->getComponent<Recorder>()->hits, 3);  // the bound onDrag
}

TEST_F(InputTest, ATriggerIsToldTheNameOfTheColliderThatEntered) {
  // The first path is the trigger that is told, the second the collider that enters. The contact
  // carries the plain node name, not the path.
  play("0 enter World/Edge World/ColliderRight\n");
  rt.runFrame();
  EXPECT_EQ(touches(), (Journal{"Edge:entered by ColliderRight"}));
}

TEST_F(InputTest, ActionsThatFindNothingAreLoggedOnce) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Each line names a node that lacks just what the action needs: Nuko has a Collider but it is no
  // trigger, and Knob has a relay but no drag in progress.
  const Case cases[] = {
      {"0 tap World/Missing", "input: tap: no node at \"World/Missing\""},
      {"0 tap World/Plain", "has no button, toggle or collider"},
      {"0 toggle World/Nuko", "has no toggle"},
      {"0 drag World/Nuko 10", "has no PointerEventRelay"},
      {"0 release World/Knob", "is not being dragged"},
      {"0 enter World/Nuko World/ColliderRight", "needs an active trigger Collider"},
  };
  for (const Case& c : cases) {
    // The runtime is shared by the cases, so the log is emptied to keep an earlier message from
    // satisfying a later check.
    rt.log().clear();
    play(c.line);
    rt.runFrame();
    EXPECT_TRUE(rt.log().contains(c.message))
        << c.line
        << (rt.log().entries().empty() ? "" : " logged: " + rt.log().entries().back().text);
  }
  // A refused action must not reach the components either: Nuko has a Touchy that would have noted
  // a wrongly delivered enter.
  EXPECT_TRUE(touches().empty());
}

TEST(InputScriptTest, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tap A", "x.input:1: a line starts with its time"},
      {"-1 back", "x.input:1: a line starts with its time"},
      {"# fine\n1 fly A", "x.input:2: unknown action \"fly\""},
      {"1 tap", "x.input:1: expected: TIME tap PATH"},
      {"1 back now", "x.input:1: expected: TIME back"},
      {"1 drag A far", "x.input:1: \"far\" is not a number"},
      {"1 tap \"A B", "x.input:1: a quoted path has no closing quote"},
      {"1", "x.input:1: an action must follow the time"},
      {"nan back", "a line starts with its time"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, "x.input", error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
  std::string error;
  // Quotes allow a space in a path, and the \r before a line end is dropped. The two actions at
  // time 1 keep their written order and move ahead of the one at time 2.
  auto ok = InputScript::parse("2 back\n1 tap \"Main Canvas/Play\"\r\n1 pointer 3 4.5\n", "x.input",
                               error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(ok->actions.size(), 3u);
  EXPECT_EQ(ok->actions[0].path, "Main Canvas/Play");  // sorted by time, stable
  EXPECT_EQ(ok->actions[1].kind, InputAction::Kind::Pointer);
  EXPECT_EQ(ok->actions[1].y, 4.5f);
  EXPECT_EQ(ok->actions[2].kind, InputAction::Kind::Back);
}

}  // namespace
}  // namespace nuko::test
