/*
 * Steps an AnimationController frame by frame and checks its state and what it delivers. The
 * fixture writes a graph and a scene to a temporary folder, opens the scene and watches three
 * outputs: cues arriving as method calls on the Recorder, hook calls kept by a Probe, and the
 * runtime's animation trace. Frames last 0.04 s unless a test changes the rate. The first frame
 * after play() puts a state at 0, so n frames bring it to (n - 1) * 0.04 s.
 */
#include <gtest/gtest.h>

#include "platform/TestComponents.h"
#include "platform/animation/AnimationController.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using nlohmann::json;

// Records what its state tells it, like the sound players do.
class Probe : public AnimationStateHooksOf<Probe> {
 public:
  std::string label;
  float at = 0;
  std::vector<std::string> heard;
  std::vector<float> times;
  float firedAt = -1;
  static void describe(ClassBuilder<Probe>& b) {
    b.kind("TestProbe");
    b.field("label", &Probe::label);
    b.field("at", &Probe::at);
  }
  void onStateEnter(AnimationController&, const AnimationStateInfo& s) override {
    heard.push_back("enter " + s.name.str() + " " + std::to_string(s.length));
    times.push_back(s.normalizedTime);
  }
  // Fires once, on the first update at or past at, which is a share of the state's length and not
  // seconds: 0.5 of the 2 s Yawn is 1 s. The label goes out through the node by method name, so it
  // lands in the Recorder's lastText.
  void onStateUpdate(AnimationController& c, const AnimationStateInfo& s) override {
    times.push_back(s.normalizedTime);
    if (firedAt < 0 && s.normalizedTime >= at) {
      firedAt = static_cast<float>(c.runtime().clock().time());
      c.node().callByName(Name("SetText"), Value(label));
    }
  }
  void onStateExit(AnimationController&, const AnimationStateInfo& s) override {
    heard.push_back("exit " + s.name.str());
    times.push_back(s.normalizedTime);
  }
};

class AnimationTest : public ::testing::Test {
 protected:
  // Order matters: the kinds must be registered and the files written before openScene(), which
  // looks them up by name, and recording starts before it so that the trace cannot miss the first
  // Idle.
  void SetUp() override {
    registerTestComponents();
    registerKind<Probe>();
    journal().clear();
    rt.clock().setTargetFrameRate(25);
    rt.trace().setRecording(true);
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/a.json"}}}});
    // Idle leaves for Yawn at exactly 1 and for Nod above 1. Yawn lists its cue at 2 before the
    // one at 0, yet the tests expect delivery by time. Nod, LieDown and Stumble have no
    // transitions, so they hold after their end.
    content.writeJson(
        "animations/nuko.json",
        {{"kind", "AnimationGraph"},
         {"defaultState", "Idle"},
         {"parameters", {{{"name", "Idle"}, {"value", 0}}}},
         {"states",
          {{{"name", "Idle"},
            {"length", 1},
            {"loop", true},
            {"cues", {{{"time", 0.5}, {"method", "Hit"}}}},
            {"transitions",
             {{{"to", "Yawn"}, {"parameter", "Idle"}, {"condition", "Equals"}, {"threshold", 1}},
              {{"to", "Nod"}, {"parameter", "Idle"}, {"condition", "Greater"}, {"threshold", 1}}}}},
           {{"name", "Yawn"},
            {"length", 2},
            {"cues",
             {{{"time", 2}, {"method", "SetText"}, {"arg", "YawnEnd"}},
              {{"time", 0}, {"method", "Count"}, {"arg", 10}}}},
            {"hooks", {{{"kind", "TestProbe"}, {"label", "yawn sound"}, {"at", 0.5}}}},
            {"transitions", {{{"to", "Idle"}, {"atEnd", true}}}}},
           {{"name", "Nod"}, {"length", 0.4}},
           {{"name", "LieDown"},
            {"length", 0.2},
            {"cues", {{{"time", 0.2}, {"method", "SetText"}, {"arg", "LieDownEnd"}}}}},
           {{"name", "Stumble"},
            {"length", 1},
            {"cues", {{{"time", 0.4}, {"method", "SetText"}, {"arg", 3}}}}}}}});
    content.writeJson("scenes/a.json",
                      {{"scene", "A"},
                       {"nodes",
                        {{{"name", "Nuko"},
                          {"components",
                           {{{"kind", "AnimationController"}, {"Graph", "animations/nuko"}},
                            {{"kind", "Recorder"}, {"tag", "nuko"}}}}}}}});
    ASSERT_TRUE(rt.openScene(0)) << rt.log().entries().back().text;
    nuko = rt.find("Nuko");
    anim = nuko->getComponent<AnimationController>();
    rec = nuko->getComponent<Recorder>();
  }
  // The cast is unchecked: it holds because Yawn's first hook in the graph above is a TestProbe.
  Probe& probe() { return *static_cast<Probe*>(anim->hooksOf("Yawn").at(0)); }
  std::vector<std::string> statesPlayed() {
    std::vector<std::string> out;
    for (auto& r : rt.trace().recordsOf("animation")) out.push_back(r["state"]);
    return out;
  }

  // Declared before rt, which takes its path when constructed; members are destroyed in reverse
  // order, so content also outlives the runtime.
  TempDir content;
  Runtime rt{{content.path()}};
  SceneNode* nuko = nullptr;
  AnimationController* anim = nullptr;
  Recorder* rec = nullptr;
};

TEST_F(AnimationTest, TheDefaultStateLoopsAndDeliversItsCueEveryPass) {
  EXPECT_EQ(anim->currentState(), Name("Idle"));
  rt.runFrames(12);  // the state begins at the first update: 0.44 s
  EXPECT_EQ(rec->hits, 0);
  rt.runFrame();  // 0.48 s
  EXPECT_EQ(rec->hits, 0);
  rt.runFrame();  // 0.52 s
  EXPECT_EQ(rec->hits, 1);
  // From 0.52 s to 2.52 s, past the cue at 1.5 s and at 2.5 s.
  rt.runFrames(50);  // two more passes
  EXPECT_EQ(rec->hits, 3);
  EXPECT_EQ(statesPlayed(), std::vector<std::string>{"Idle"});
}

TEST_F(AnimationTest, AParameterConditionMovesOnAndTheEndComesBack) {
  rt.runFrame();
  anim->setFloat("Idle", 1);
  // A state entered through a transition begins at 0 within the same update, whereas one started
  // by play() begins on the next frame.
  rt.runFrame();
  EXPECT_EQ(anim->currentState(), Name("Yawn"));
  EXPECT_EQ(rec->hits, 10);  // its cue at 0, in the same update
  // Left at 1, the condition would hold again once Idle is back and send it to Yawn once more.
  anim->setFloat("Idle", 0);
  rt.runFrames(49);  // 1.96 s into the state
  EXPECT_EQ(rec->lastText, "yawn sound");
  EXPECT_EQ(anim->currentState(), Name("Yawn"));
  rt.runFrame();  // 2.00 s: the end cue, then the transition at the end
  EXPECT_EQ(rec->lastText, "YawnEnd");
  EXPECT_EQ(anim->currentState(), Name("Idle"));
  anim->setFloat("Idle", 2.5f);
  rt.runFrame();
  EXPECT_EQ(anim->currentState(), Name("Nod"));
  EXPECT_EQ(statesPlayed(), (std::vector<std::string>{"Idle", "Yawn", "Idle", "Nod"}));
  EXPECT_FLOAT_EQ(anim->getFloat("Idle"), 2.5f);
}

TEST_F(AnimationTest, AStateEndsOnTheFrameOfItsEndCueAtEveryFrameRate) {
  for (int fps : {25, 60}) {
    SCOPED_TRACE(testing::Message() << fps << " fps");
    rt.clock().setTargetFrameRate(fps);
    anim->play("Yawn");  // 2 s, its end cue at 2, then back to Idle
    // The round before left YawnEnd here, which would end the loop below at 0 frames.
    rec->lastText.clear();
    rt.runFrame();  // the state begins here
    int frames = 0;
    // Sums of 1/60 s need not hit 2 exactly, yet the cue and the end must both fall on frame 120,
    // as they fall on frame 50 at 25 fps. The cap of 1000 keeps a cue that never comes from
    // hanging the test.
    while (rec->lastText != "YawnEnd" && frames < 1000) {
      rt.runFrame();
      ++frames;
      if (rec->lastText != "YawnEnd") {
        EXPECT_EQ(anim->currentState(), Name("Yawn"));
      }
    }
    EXPECT_EQ(frames, 2 * fps);
    EXPECT_EQ(anim->currentState(), Name("Idle"));
  }
}

TEST_F(AnimationTest, HooksHearEntryUpdatesAndExitWithNormalizedTime) {
  anim->play("Yawn");  // 2-second state, the probe fires at 0.5
  double playedAt = rt.clock().time();
  // One frame to begin and 25 steps of 0.04 s: the state stands at 1 s, which is 0.5 of its
  // length, so the probe has just fired.
  rt.runFrames(26);
  Probe& p = probe();
  ASSERT_GE(p.times.size(), 3u);
  EXPECT_EQ(p.heard.at(0), "enter Yawn 2.000000");
  EXPECT_EQ(p.times[0], 0.0f);  // entry
  EXPECT_EQ(p.times[1], 0.0f);  // the first update, where the state begins
  EXPECT_FLOAT_EQ(p.times[2], 0.02f);
  EXPECT_NEAR(p.firedAt - playedAt, 1.0 + 0.04, 1e-6);  // began one frame after play
  // play() runs the old state's exit hook at once, with no frame between, and passes the time
  // reached: 0.5.
  anim->play("Nod");
  EXPECT_EQ(p.heard.back(), "exit Yawn");
  EXPECT_FLOAT_EQ(p.times.back(), 25 * 0.04f / 2);
}

TEST_F(AnimationTest, NormalizedTimeGrowsPastOneWhileAStateHolds) {
  // No default state is named, and the single state is expected to start anyway. The probe's 99
  // lies far beyond the 3 that 16 frames reach, so it makes no call.
  content.writeJson(
      "animations/hold.json",
      {{"kind", "AnimationGraph"},
       {"states",
        {{{"name", "Hold"}, {"length", 0.2}, {"hooks", {{{"kind", "TestProbe"}, {"at", 99}}}}}}}});
  std::string error;
  auto& c = rt.createRoot("Other").addComponent<AnimationController>();
  c.Graph = rt.resources().load<AnimationGraph>("animations/hold", error);
  ASSERT_TRUE(c.Graph) << error;
  rt.runFrames(16);
  auto* p = static_cast<Probe*>(c.hooksOf("Hold").at(0));
  EXPECT_FLOAT_EQ(p->times.back(), 15 * 0.04f / 0.2f);
  EXPECT_EQ(c.currentState(), Name("Hold"));
}

TEST_F(AnimationTest, CuesCanPlayOtherStatesAndStatesArePlayedByName) {
  EXPECT_TRUE(nuko->callByName(Name("Play"), Value("LieDown")));
  rt.runFrames(5);  // 0.16 s
  EXPECT_EQ(rec->lastText, "");
  rt.runFrame();  // 0.20 s
  EXPECT_EQ(rec->lastText, "LieDownEnd");
  rt.runFrames(100);  // holds: the end cue comes once
  // Idle was replaced before its first frame, so its Hit cue at 0.5 s never came.
  EXPECT_EQ(rec->hits, 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "nuko:SetText"), 1);
}

// Stumble's cue hands the number 3 to SetText(), which takes a string. 20 frames reach 0.76 s,
// past the cue at 0.4 s, and the refused call must leave exactly one error.
TEST_F(AnimationTest, ACueThatCannotBeTakenNamesTheNodeTheStateAndTheTime) {
  anim->play("Stumble");
  rt.runFrames(20);
  ASSERT_EQ(rt.log().count(LogLevel::Error), 1u);
  const std::string& said = rt.log().entries().back().text;
  EXPECT_NE(said.find("cannot take (int); call skipped"), std::string::npos) << said;
  EXPECT_NE(said.find("\"Nuko\""), std::string::npos) << said;
  EXPECT_NE(said.find("state \"Stumble\" at 0.4 s"), std::string::npos) << said;
}

TEST_F(AnimationTest, AnUnknownStateIsLoggedAndChangesNothing) {
  anim->play("Dance");
  EXPECT_TRUE(rt.log().contains("no state \"Dance\""));
  EXPECT_EQ(anim->currentState(), Name("Idle"));
}

// An inactive controller has no state, so currentState() is the empty name. Activation begins with
// the default Idle and does not resume Yawn.
TEST_F(AnimationTest, DeactivationExitsTheStateAndActivationStartsOver) {
  anim->play("Yawn");
  rt.runFrames(3);
  nuko->setActive(false);
  EXPECT_EQ(probe().heard.back(), "exit Yawn");
  EXPECT_EQ(anim->currentState(), Name());
  rt.runFrames(3);
  nuko->setActive(true);
  EXPECT_EQ(anim->currentState(), Name("Idle"));
}

TEST_F(AnimationTest, EachControllerHasItsOwnHooks) {
  content.writeJson(
      "scenes/b.json",
      {{"scene", "B"},
       {"nodes",
        {{{"name", "A"},
          {"components", {{{"kind", "AnimationController"}, {"Graph", "animations/nuko"}}}}},
         {{"name", "B"},
          {"components", {{{"kind", "AnimationController"}, {"Graph", "animations/nuko"}}}}}}}});
  content.writeJson("manifest.json",
                    {{"scenes", {{"0", "scenes/a.json"}, {"1", "scenes/b.json"}}}});
  ASSERT_TRUE(rt.openScene(1));
  auto* a = rt.find("A")->getComponent<AnimationController>();
  auto* b = rt.find("B")->getComponent<AnimationController>();
  // Both controllers use the same graph file, so a hook kept in a shared graph would serve both;
  // b's probe must hear nothing of a's Yawn.
  a->play("Yawn");
  EXPECT_NE(a->hooksOf("Yawn").at(0), b->hooksOf("Yawn").at(0));
  EXPECT_EQ(static_cast<Probe*>(b->hooksOf("Yawn").at(0))->heard.size(), 0u);
}

// Each case pairs a list of states with text the error must contain. A transition with neither a
// parameter nor atEnd is refused, and so is a key the format does not know, such as speed on a
// state.
TEST_F(AnimationTest, ABadGraphGivesOneClearError) {
  struct Case {
    json states;
    const char* says;
  };
  for (const Case& c :
       {Case{{{{"name", "A"}, {"transitions", {{{"to", "B"}, {"atEnd", true}}}}}},
             "no state named \"B\""},
        Case{{{{"name", "A"}}, {{"name", "A"}}}, "a second state named \"A\""},
        Case{{{{"name", "A"}, {"transitions", {{{"to", "A"}}}}}}, "waits for"},
        Case{{{{"name", "A"}, {"transitions", {{{"to", "A"}, {"parameter", "Speed"}}}}}},
             "no parameter named \"Speed\""},
        Case{{{{"name", "A"}, {"hooks", {{{"kind", "Recorder"}}}}}},
             "not a kind of AnimationStateHooks"},
        Case{{{{"name", "A"}, {"hooks", {{{"kind", "TestProbe"}, {"at", "soon"}}}}}},
             "/hooks/0/at"},
        Case{{{{"name", "A"}, {"length", -1}}}, "length"},
        Case{{{{"name", "A"}, {"speed", 2}}}, "speed"}}) {
    content.writeJson("animations/bad.json", {{"kind", "AnimationGraph"}, {"states", c.states}});
    // A new store for each case, since the file behind the one name changes each time.
    ResourceStore store(content.path());
    std::string error;
    EXPECT_FALSE(store.load<AnimationGraph>("animations/bad", error)) << c.states.dump();
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("animations/bad.json"), std::string::npos) << error;
  }
}

// Both states end the moment they begin and lead to each other, so following every transition
// would never finish the update. Getting past runFrames() is the main check; which of the two is
// current is left open.
TEST_F(AnimationTest, AChainOfEmptyStatesStopsForTheFrame) {
  content.writeJson(
      "animations/spin.json",
      {{"kind", "AnimationGraph"},
       {"states",
        {{{"name", "A"}, {"length", 0}, {"transitions", {{{"to", "B"}, {"atEnd", true}}}}},
         {{"name", "B"}, {"length", 0}, {"transitions", {{{"to", "A"}, {"atEnd", true}}}}}}}});
  std::string error;
  auto& c = rt.createRoot("Spin").addComponent<AnimationController>();
  c.Graph = rt.resources().load<AnimationGraph>("animations/spin", error);
  ASSERT_TRUE(c.Graph) << error;
  rt.runFrames(3);
  EXPECT_FALSE(c.currentState().str().empty());
}

}  // namespace
}  // namespace nuko::test
