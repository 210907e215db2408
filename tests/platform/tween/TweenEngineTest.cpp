// The tweening engine on the virtual clock, calling back real components by name.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/tween/TweenEngine.h"

namespace nuko::test {
namespace {

// Runs tweens, shakes and moves on a Runtime whose clock advances by fixed frames, and checks what
// their callbacks report. A request is a TweenParams naming methods that components register in
// describe(); TweenProbe registers such methods and logs each call as a Heard entry. The base
// fixture supplies the runtime, one node and its probe, and the parameterised fixtures derive from
// it. A test starts a tween, advances frames, then reads the log, so the order of entries and the
// frame they fall in matter as much as their values. Several tests change nodes or tweens from
// inside a callback, while the engine is stepping.
struct Heard {
  std::string what;
  // Stays empty for start and complete, which carry no value.
  Value value;
  double time = 0;
};

// Receives every kind of callback and writes down what it heard, and when.
class TweenProbe : public ComponentOf<TweenProbe> {
 public:
  std::string tag = "p";
  std::vector<Heard> heard;

  // The strings are the names requests use in onStart, onUpdate and onComplete. Two update methods
  // exist so that a test can take plain floats or, through Probe_value, a Value of whichever type
  // the tween has.
  static void describe(ClassBuilder<TweenProbe>& b) {
    b.kind("TweenProbe");
    b.method<&TweenProbe::started>("Probe_start");
    b.method<&TweenProbe::completed>("Probe_complete");
    b.method<&TweenProbe::updatedFloat>("Probe_float");
    b.method<&TweenProbe::updatedValue>("Probe_value");
  }
  void started() { note("start", {}); }
  void completed() { note("complete", {}); }
  void updatedFloat(float v) { note("update", v); }
  // Logged under the same word as the float version, so countOf("update") works for either method.
  void updatedValue(Value v) { note("update", std::move(v)); }

  // The time comes from the runtime of the probe's own node, so an entry carries the clock time of
  // the frame in which the callback ran.
  void note(std::string what, Value v) {
    heard.push_back({std::move(what), std::move(v), node().runtime()->clock().time()});
  }
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const Heard& h : heard) out.push_back(h.what);
    return out;
  }
  size_t countOf(const std::string& what) const {
    size_t n = 0;
    for (const Heard& h : heard) n += h.what == what;
    return n;
  }
};

class TweenEngineTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so clock settings, log entries and tweens don't
  // carry over from one test to the next. Loops inside a test have to clean up for themselves.
  void SetUp() override {
    rt.clock().setTargetFrameRate(25);  // 0.04 s a frame
    node = &rt.createRoot("N");
    probe = &node->addComponent<TweenProbe>();
  }
  TweenEngine& engine() { return rt.system<TweenEngine>(); }

  // A value tween with all three callbacks on the probe's node.
  TweenParams request(Value from, Value to, double time, const char* update = "Probe_float") {
    TweenParams r;
    // Unpacks a Value into the typed set() call matching what it holds. A kind other than these
    // five would leave the key unset, and the request would then lack an end.
    auto put = [&r](std::string_view key, const Value& v) {
      if (auto* f = v.get<float>()) r.set(key, *f);
      if (auto* i = v.get<int32_t>()) r.set(key, *i);
      if (auto* v2 = v.get<Vec2>()) r.set(key, *v2);
      if (auto* v3 = v.get<Vec3>()) r.set(key, *v3);
      if (auto* c = v.get<Color>()) r.set(key, *c);
    };
    put("from", from);
    put("to", to);
    r.set("time", time);
    // The targets are named explicitly, so a request started on another node still calls back the
    // probe on this one unless the test overrides them.
    r.set("onStart", "Probe_start").set("onStartTarget", *node);
    r.set("onUpdate", update).set("onUpdateTarget", *node);
    r.set("onComplete", "Probe_complete").set("onCompleteTarget", *node);
    return r;
  }

  Runtime rt;
  // Plain pointers to things the runtime created; the fixture never deletes them.
  SceneNode* node = nullptr;
  TweenProbe* probe = nullptr;
};

TEST_F(TweenEngineTest, RunsOnceStartBeforeUpdatesEndsExactlyThenCompletes) {
  engine().startValueTween(*node, request(0.0f, 10.0f, 1.0));
  EXPECT_TRUE(probe->heard.empty());  // nothing from inside the call
  // Five frames more than the tween needs, so a stray call after its end would show up in the
  // count below.
  rt.runFrames(30);
  const auto& h = probe->heard;
  // Asserted, not just expected, because the lines below index the log up to 26.
  ASSERT_EQ(h.size(), 27u);  // start, 24 eased updates, the exact end, complete
  EXPECT_EQ(h[0].what, "start");
  EXPECT_FLOAT_EQ(*h[1].value.get<float>(), 0.4f);  // one frame of 25 in
  for (size_t i = 1; i < 25; ++i) {
    EXPECT_EQ(h[i].what, "update");
    EXPECT_NEAR(*h[i].value.get<float>(), 0.4f * static_cast<float>(i), 1e-4f);
  }
  EXPECT_EQ(h[25].what, "update");
  // Compared exactly, unlike the eased values above: the last update must be the end value itself
  // and not a sum of steps that lands near it.
  EXPECT_EQ(*h[25].value.get<float>(), 10.0f);
  EXPECT_DOUBLE_EQ(h[25].time, 1.0);  // the 25th frame
  EXPECT_EQ(h[26].what, "complete");
  EXPECT_EQ(engine().tweenCount(*node), 0u);
}

TEST_F(TweenEngineTest, StartedBeforeTheTweenPhaseShowsTheStartValueInThatFrame) {
  // A component starting a tween from onFrame sees the start at once.
  class Starter : public ComponentOf<Starter> {
   public:
    static void describe(ClassBuilder<Starter>& b) { b.kind("TweenStarter"); }
    TweenParams req;
    bool done = false;
    void onFrame() override {
      // Later frames must not start a second tween.
      if (done) return;
      done = true;
      node().runtime()->system<TweenEngine>().startValueTween(node(), req);
    }
  };
  auto& s = node->addComponent<Starter>();
  s.req = request(5.0f, 6.0f, 0.4);
  // The tween starts inside this frame, so no time has passed for it yet and its update shows 5.0.
  // One started between frames has already moved a step by its first update, as in the test above.
  rt.runFrame();
  ASSERT_EQ(probe->events(), (std::vector<std::string>{"start", "update"}));
  EXPECT_EQ(*probe->heard[1].value.get<float>(), 5.0f);
}

TEST_F(TweenEngineTest, ZeroDurationCompletesOnTheNextFrameWithTheEndValue) {
  // NaN is included because every ordered comparison with it is false, so a test for "time <= 0"
  // alone would let it through.
  for (double time : {0.0, -1.0, std::nan("")}) {
    probe->heard.clear();
    engine().startValueTween(*node, request(1.0f, 3.0f, time));
    rt.runFrame();
    // There is no eased update: the single one already holds the end.
    ASSERT_EQ(probe->events(), (std::vector<std::string>{"start", "update", "complete"}));
    EXPECT_EQ(*probe->heard[1].value.get<float>(), 3.0f);
  }
}

// The types of from and to decide the type of the tween, so one case stands for a pairing of value
// type and loop mode.
struct LoopCase {
  const char* what;
  Value from;
  Value to;
  const char* loop;
  friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.what; }
};

// Uses WithParamInterface because TweenEngineTest already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class TweenLoopTest : public TweenEngineTest, public ::testing::WithParamInterface<LoopCase> {};

// Every complete comes right after an update with the exact end of its cycle;
// a loop ends each cycle on "to", a ping-pong alternates between the ends.
TEST_P(TweenLoopTest, CompletesEveryCycleRightAfterTheExactEnd) {
  const LoopCase& c = GetParam();
  TweenParams r = request(c.from, c.to, 0.2, "Probe_value");
  r.set("loopType", c.loop);
  engine().startValueTween(*node, r);
  rt.runFor(1.0);  // five cycles
  const auto& h = probe->heard;
  std::vector<Value> ends;
  for (size_t i = 0; i < h.size(); ++i) {
    if (h[i].what != "complete") continue;
    // Keeps i - 1 from wrapping around to a huge index if a complete were the first entry.
    ASSERT_GT(i, 0u);
    ASSERT_EQ(h[i - 1].what, "update");
    ends.push_back(h[i - 1].value);
  }
  ASSERT_EQ(ends.size(), 5u) << c.what;
  bool pingPong = std::string(c.loop) == "pingPong";
  for (size_t k = 0; k < ends.size(); ++k) {
    // Cycles count from 0, so a ping-pong ends its odd ones back at from: 0 to 2 gives ends of 2,
    // 0, 2, 0, 2, while a loop gives 2 five times.
    EXPECT_EQ(ends[k], pingPong && k % 2 == 1 ? c.from : c.to) << c.what << " cycle " << k;
  }
  EXPECT_EQ(probe->countOf("start"), 1u);
  EXPECT_EQ(engine().tweenCount(*node), 1u);    // never ends by itself
  EXPECT_EQ(h[1].value.kind(), c.from.kind());  // updates are typed like the ends
}

// The last case runs downwards through zero, where truncating towards zero and rounding down give
// different whole numbers.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenLoopTest,
    ::testing::Values(LoopCase{"floatLoop", 0.0f, 2.0f, "loop"},
                      LoopCase{"floatPingPong", 0.0f, 2.0f, "pingPong"},
                      LoopCase{"vec2PingPong", Vec2{0, 1}, Vec2{4, -1}, "pingPong"},
                      LoopCase{"vec3Loop", Vec3{1, 2, 3}, Vec3{3, 2, 1}, "loop"},
                      LoopCase{"colorPingPong", Color{1, 0, 0, 1}, Color{0, 0, 1, 0.5f},
                               "pingPong"},
                      LoopCase{"wholeLoop", 0, 4, "loop"},
                      LoopCase{"wholePingPong", 3, -2, "pingPong"}),
    [](const auto& info) { return std::string(info.param.what); });

// Cycles shorter than a frame: each frame ends every cycle its time passed,
// each with its exact end and its complete in order, and the frames after go
// on from the time reached, in that time's direction.
TEST_F(TweenEngineTest, CyclesShorterThanAFrameAllCompleteAndTheTimeReachedGoesOn) {
  for (const char* loop : {"pingPong", "loop"}) {
    SCOPED_TRACE(loop);
    probe->heard.clear();
    // The previous pass leaves the clock at 500 frames a second, so the rate is set back before
    // the new tween starts.
    rt.clock().setTargetFrameRate(25);
    TweenParams r = request(0.0f, 1.0f, 0.015);
    r.set("loopType", loop);
    engine().startValueTween(*node, r);
    const bool pingPong = std::string(loop) == "pingPong";
    // The value at a time into the run, in whole microseconds (cycles of 15 ms).
    auto valueAt = [&](int64_t us) {
      // Worked in whole microseconds so that no rounding can move a time across a cycle boundary.
      // At 80'000 us, cycle is 5 and the share 5'000 / 15'000, about 0.333; for a ping-pong cycle
      // 5 runs backwards, giving 0.667.
      const int64_t cycle = us / 15'000;
      const float share = static_cast<float>(us % 15'000) / 15'000.0f;
      return pingPong && cycle % 2 == 1 ? 1.0f - share : share;
    };
    // Twelve frames of 40 ms (2.7 cycles each), then frames of 2 ms.
    int64_t reachedUs = 0;
    size_t eased = 0;
    for (int frame = 1; frame <= 40; ++frame) {
      const int64_t frameUs = frame <= 12 ? 40'000 : 2'000;
      // Gives 25 frames a second for the 40 ms frames and 500 for the 2 ms ones; it has to be set
      // before the frame runs.
      rt.clock().setTargetFrameRate(static_cast<int>(1'000'000 / frameUs));
      const size_t before = probe->heard.size();
      // Cycles finished before this frame, which is also the index of the first cycle the frame
      // can end.
      const size_t cyclesBefore = static_cast<size_t>(reachedUs / 15'000);
      rt.runFrame();
      reachedUs += frameUs;
      const size_t cyclesNow = static_cast<size_t>(reachedUs / 15'000);
      size_t ended = 0;
      for (size_t i = before; i < probe->heard.size(); ++i) {
        const Heard& h = probe->heard[i];
        if (h.what == "start") continue;
        if (h.what == "complete") {
          // Right after the exact end of its own cycle.
          ASSERT_GT(i, before);
          ASSERT_EQ(probe->heard[i - 1].what, "update");
          // A frame can end several cycles, so the index moves on with each complete. The first
          // frame ends cycles 0 and 1, whose ping-pong ends are 1 and 0.
          const size_t cycle = cyclesBefore + ended++;  // counted from 0
          EXPECT_EQ(*probe->heard[i - 1].value.get<float>(),
                    pingPong && cycle % 2 == 1 ? 0.0f : 1.0f)
              << "frame " << frame;
        } else if (i + 1 == probe->heard.size() || probe->heard[i + 1].what != "complete") {
          // Between cycle ends, the value of the time reached.
          EXPECT_NEAR(*h.value.get<float>(), valueAt(reachedUs), 1e-4f) << "frame " << frame;
          ++eased;
        }
      }
      // The second frame goes from 40 to 80 ms, from 2 finished cycles to 5, so it must bring
      // exactly 3 completes.
      ASSERT_EQ(ended, cyclesNow - cyclesBefore) << "frame " << frame;
    }
    EXPECT_EQ(probe->countOf("complete"), 35u);  // 0.536 s of 15 ms cycles
    // Makes sure the comparison with valueAt really ran. Five of the 40 frames stop exactly on a
    // cycle boundary (120, 240, 360, 480 and 510 ms), so the count needn't reach 40.
    EXPECT_GT(eased, 20u);
    // A looping tween doesn't end by itself, and this one would otherwise go on calling the probe
    // during the next pass.
    engine().stopTweens(*node);
  }
}

TEST_F(TweenEngineTest, WholeNumbersShowEachNumberForAnEqualShare) {
  rt.clock().setTargetFrameRate(100);
  // Three numbers over 1.2 s means 0.4 s for each. Rounding to the nearest would instead give the
  // outer two only about 0.3 s apiece and the middle one 0.6 s.
  engine().startValueTween(*node, request(0, 2, 1.2, "Probe_value"));
  rt.runFor(1.3);
  std::map<int32_t, int> shown;
  for (const Heard& h : probe->heard) {
    if (h.what == "update") ++shown[*h.value.get<int32_t>()];
  }
  // 119 eased updates (the tween counts from the first frame after its start)
  // and the exact end: a third of 1.2 s is 40 frames.
  EXPECT_EQ(shown, (std::map<int32_t, int>{{0, 39}, {1, 40}, {2, 41}}));
  // The last entry is the complete, so the one before it is the exact end.
  EXPECT_EQ(*probe->heard[probe->heard.size() - 2].value.get<int32_t>(), 2);
}

TEST_F(TweenEngineTest, ThreeTweensOnOneNodeRunSideBySide) {
  // A second probe on the same node: each callback must reach both components, not just the first
  // one found.
  auto& other = node->addComponent<TweenProbe>();
  engine().startValueTween(*node, request(0.0f, 1.0f, 0.2));
  engine().startValueTween(*node, request(10.0f, 20.0f, 0.4));
  engine().startValueTween(*node, request(-1.0f, -2.0f, 0.08));
  rt.runFor(0.5);
  for (TweenProbe* p : {probe, &other}) {
    EXPECT_EQ(p->countOf("start"), 3u);
    EXPECT_EQ(p->countOf("complete"), 3u);
  }
  std::vector<float> ends;
  for (size_t i = 1; i < probe->heard.size(); ++i) {
    if (probe->heard[i].what == "complete") ends.push_back(*probe->heard[i - 1].value.get<float>());
  }
  // Completion follows duration (0.08, 0.2, 0.4 s), not the order of starting. Looking one entry
  // back works because a tween's last update and its complete are adjacent, with no other tween's
  // call between them.
  EXPECT_EQ(ends, (std::vector<float>{-2.0f, 1.0f, 20.0f}));
}

// Updates reach whatever components the node has at each frame: one added
// while the tween runs hears the next frame, one removed hears no more.
TEST_F(TweenEngineTest, UpdatesFollowTheComponentsAddedAndRemovedWhileRunning) {
  // Lasts 25 frames, while the test runs 7, so no end value gets into the update counts.
  engine().startValueTween(*node, request(0.0f, 1.0f, 1.0));
  rt.runFrames(3);
  auto& later = node->addComponent<TweenProbe>();
  rt.runFrames(2);
  EXPECT_EQ(later.countOf("update"), 2u);
  EXPECT_EQ(probe->countOf("update"), 5u);
  // The fixture's probe pointer must not be used after this; the rest of the test looks at later
  // and the node.
  node->removeComponent(*probe);
  rt.runFrames(2);
  EXPECT_EQ(later.countOf("update"), 4u);
  EXPECT_EQ(node->getComponents<TweenProbe>().size(), 1u);
}

TEST_F(TweenEngineTest, StopEndsEveryTweenOfTheNodeWithoutAFurtherCall) {
  auto& other = node->addComponent<TweenProbe>();
  TweenParams byOther = request(0.0f, 1.0f, 1.0);
  engine().startValueTween(*node, request(0.0f, 1.0f, 1.0));
  // Same values but another update method, so the stop has to cover tweens that differ in what
  // they call.
  engine().startValueTween(*node, byOther.set("onUpdate", "Probe_value"));
  SceneNode& elsewhere = rt.createRoot("Elsewhere");
  auto& far = elsewhere.addComponent<TweenProbe>();
  TweenParams farRequest = request(0.0f, 1.0f, 1.0);
  // request() aims its callbacks at the fixture's node; all three targets are moved so that far
  // hears this tween and probe does not.
  farRequest.set("onStartTarget", elsewhere)
      .set("onUpdateTarget", elsewhere)
      .set("onCompleteTarget", elsewhere);
  engine().startValueTween(elsewhere, farRequest);
  rt.runFrames(3);
  size_t heard = probe->heard.size();
  engine().stopTweens(*node);
  // Twice the tweens' duration, so one that survived the stop would have run to its complete.
  rt.runFor(2.0);
  EXPECT_EQ(probe->heard.size(), heard);
  EXPECT_EQ(other.countOf("complete"), 0u);
  EXPECT_EQ(engine().tweenCount(*node), 0u);
  EXPECT_GT(far.countOf("update"), 20u);  // another node's tween goes on
}

TEST_F(TweenEngineTest, PauseInsideTheDelayHoldsAndResumeContinuesWhereItWas) {
  TweenParams r = request(0.0f, 1.0f, 0.4);
  r.set("delay", 0.2);
  engine().startValueTween(*node, r);
  rt.runFrames(2);  // 0.08 s of the delay
  engine().pauseTweens(*node);
  // Much longer than the whole delay; if paused time counted, the start would be heard by now.
  rt.runFor(1.0);
  EXPECT_TRUE(probe->heard.empty());
  engine().resumeTweens(*node);
  double resumedAt = rt.clock().time();
  rt.runFor(1.0);
  ASSERT_FALSE(probe->heard.empty());
  EXPECT_EQ(probe->heard[0].what, "start");
  // 0.2 s less the 0.08 s already spent leaves 0.12 s, three frames.
  EXPECT_NEAR(probe->heard[0].time - resumedAt, 0.12, 1e-9);  // the rest of the delay
  EXPECT_EQ(probe->countOf("complete"), 1u);
}

TEST_F(TweenEngineTest, PauseMidRunHoldsTheValue) {
  engine().startValueTween(*node, request(0.0f, 1.0f, 0.4));
  rt.runFrames(5);  // 0.2 s: halfway
  engine().pauseTweens(*node);
  size_t heard = probe->heard.size();
  rt.runFrames(10);
  EXPECT_EQ(probe->heard.size(), heard);
  engine().resumeTweens(*node);
  rt.runFrame();
  // The 0.2 s before the pause plus one frame is 0.24 of 0.4 s, hence 0.6. Had the pause counted,
  // the tween would have ended.
  EXPECT_NEAR(*probe->heard.back().value.get<float>(), 0.6f, 1e-5f);
}

TEST_F(TweenEngineTest, AnInactiveNodeHoldsItsTweensAndADestroyedOneEndsThemSilently) {
  engine().startValueTween(*node, request(0.0f, 1.0f, 0.4));
  rt.runFrames(5);
  node->setActive(false);
  size_t heard = probe->heard.size();
  rt.runFrames(10);
  EXPECT_EQ(probe->heard.size(), heard);
  node->setActive(true);
  rt.runFrame();
  EXPECT_NEAR(*probe->heard.back().value.get<float>(), 0.6f, 1e-5f);
  rt.runFor(1.0);
  ASSERT_EQ(probe->countOf("complete"), 1u);

  SceneNode& doomed = rt.createRoot("Doomed");
  TweenParams r = request(0.0f, 1.0f, 0.4);
  // The callbacks go to a node that lives on, so a tween outliving its own node would still be
  // heard.
  r.set("onUpdateTarget", *node).set("onCompleteTarget", *node);
  engine().startValueTween(doomed, r);
  rt.runFrame();
  doomed.destroy();
  rt.runFrame();
  // Counted after the frame that follows destroy(), so the check is on silence from then on and
  // leaves open what that frame itself brought.
  heard = probe->heard.size();
  rt.runFor(1.0);
  EXPECT_EQ(probe->countOf("complete"), 1u);  // only the first tween's
  EXPECT_EQ(engine().tweenCount(), 0u);
  EXPECT_EQ(probe->heard.size(), heard);
}

// A tween that calls nothing per frame counts its time only in the frames its
// node is live, however the node stops and starts being so.
struct HoldCase {
  const char* what;
  // Takes all three nodes so that one signature serves every way of holding; each case uses just
  // those it needs.
  std::function<void(SceneNode& tweened, SceneNode& parent, SceneNode& aside)> hold;
  std::function<void(SceneNode& tweened, SceneNode& parent)> release;
  friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.what; }
};

class TweenHoldTest : public TweenEngineTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(TweenHoldTest, ATweenWithoutUpdatesCountsOnlyTheFramesItsNodeIsLive) {
  // A scaled frame counts 0.02 s here, so 0.4 s takes 20 of them; an unscaled frame still counts
  // 0.04 s and 10 are enough.
  rt.clock().setTimeScale(0.5);  // the scaled tween needs 20 frames, the unscaled one 10
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
    probe->heard.clear();
    SceneNode& parent = rt.createRoot("Parent");
    SceneNode& tweened = parent.createChild("Tweened");
    // Owned by this pass of the loop. The release moves the tweened node back under its parent
    // before aside goes out of scope.
    auto aside = std::make_unique<SceneNode>("Aside");  // never in the world
    TweenParams r;
    r.set("from", 0.0f).set("to", 1.0f).set("time", 0.4).set("ignoreTimeScale", unscaled);
    // The complete goes to the fixture's node, which stays active throughout, so a silent probe
    // means the tween itself was held.
    r.set("onComplete", "Probe_complete").set("onCompleteTarget", *node);
    engine().startValueTween(tweened, r);
    rt.runFrames(4);
    GetParam().hold(tweened, parent, *aside);
    // 4 + 7 frames is past the unscaled tween's 10, so it would be gone already if held frames
    // counted. The scaled one would still be running, and is caught by the frame count below.
    rt.runFrames(7);
    EXPECT_EQ(engine().tweenCount(), 1u);
    GetParam().release(tweened, parent);
    int frames = 0;
    // The limit ends the loop if the tween never completes; the count check then fails instead of
    // the test hanging.
    while (probe->countOf("complete") == 0 && frames < 100) {
      rt.runFrame();
      ++frames;
    }
    EXPECT_EQ(frames, (unscaled ? 10 : 20) - 4);
    EXPECT_EQ(engine().tweenCount(), 0u);
    parent.destroy();
    rt.runFrame();
  }
}

// In parentInactive and outOfTheWorld the tweened node's own active flag is never touched, so the
// hold must come from its place in the tree.
INSTANTIATE_TEST_SUITE_P(
    Ways, TweenHoldTest,
    ::testing::Values(
        HoldCase{"nodeInactive", [](SceneNode& t, SceneNode&, SceneNode&) { t.setActive(false); },
                 [](SceneNode& t, SceneNode&) { t.setActive(true); }},
        HoldCase{"parentInactive", [](SceneNode&, SceneNode& p, SceneNode&) { p.setActive(false); },
                 [](SceneNode&, SceneNode& p) { p.setActive(true); }},
        HoldCase{"outOfTheWorld", [](SceneNode& t, SceneNode&, SceneNode& a) { t.setParent(a); },
                 [](SceneNode& t, SceneNode& p) { t.setParent(p); }},
        HoldCase{
            "paused",
            [](SceneNode& t, SceneNode&, SceneNode&) {
              t.runtime()->system<TweenEngine>().pauseTweens(t);
            },
            [](SceneNode& t, SceneNode&) { t.runtime()->system<TweenEngine>().resumeTweens(t); }}),
    [](const auto& info) { return std::string(info.param.what); });

// Within a frame tweens run in the order they were started: a callback that
// holds other tweens' nodes holds those that come after it from that frame
// on, while those before it have had their frame.
TEST_F(TweenEngineTest, ACallbackHoldsTheNodesOfLaterTweensFromItsOwnFrame) {
  class Switch : public ComponentOf<Switch> {
   public:
    static void describe(ClassBuilder<Switch>& b) {
      b.kind("TweenSwitch");
      b.method<&Switch::off>("Switch_off");
    }
    std::vector<SceneNode*> nodes;
    // Runs as the switcher's onComplete, in the middle of the engine's pass over the tweens: one
    // of the nodes has been stepped in this frame and the other has not.
    void off() {
      for (SceneNode* n : nodes) n->setActive(false);
    }
  };
  // Both kinds are covered, since a tween without onUpdate has nothing to call until its end.
  for (bool updates : {false, true}) {
    SCOPED_TRACE(updates ? "with updates" : "without updates");
    SceneNode& before = rt.createRoot("Before");
    SceneNode& switcher = rt.createRoot("Switcher");
    SceneNode& after = rt.createRoot("After");
    auto& beforeProbe = before.addComponent<TweenProbe>();
    auto& afterProbe = after.addComponent<TweenProbe>();
    switcher.addComponent<Switch>().nodes = {&before, &after};
    auto tenFrames = [&](SceneNode&) {
      TweenParams r;
      r.set("from", 0.0f).set("to", 1.0f).set("time", 0.4);
      // No target is given, so the callback goes to the components of the tween's own node.
      r.set("onComplete", "Probe_complete");
      if (updates) r.set("onUpdate", "Probe_float");
      return r;
    };
    // The order of these three starts is what the test is about: before, switcher, after.
    engine().startValueTween(before, tenFrames(before));
    TweenParams twoFrames;
    twoFrames.set("from", 0.0f).set("to", 1.0f).set("time", 0.08).set("onComplete", "Switch_off");
    engine().startValueTween(switcher, twoFrames);
    engine().startValueTween(after, tenFrames(after));
    rt.runFrames(5);  // the switch goes off in the second
    before.setActive(true);
    after.setActive(true);
    const double releasedAt = rt.clock().time();
    rt.runFor(1.0);
    ASSERT_EQ(beforeProbe.countOf("complete"), 1u);
    ASSERT_EQ(afterProbe.countOf("complete"), 1u);
    // Before had frames 1 and 2 and needs 8 more of its 10. After had only frame 1, as the switch
    // went off ahead of its second step, and needs 9.
    EXPECT_NEAR(beforeProbe.heard.back().time - releasedAt, 8 * 0.04, 1e-9);
    EXPECT_NEAR(afterProbe.heard.back().time - releasedAt, 9 * 0.04, 1e-9);
    if (updates) {
      EXPECT_EQ(beforeProbe.countOf("update"), 10u);
      EXPECT_EQ(afterProbe.countOf("update"), 10u);
      // These requests have no onStart, so entry 0 is the first update. Before heard 0.1 and 0.2
      // and goes on at 0.3; after heard 0.1 and goes on at 0.2. A skipped or repeated step would
      // show here.
      EXPECT_NEAR(*beforeProbe.heard[2].value.get<float>(), 0.3f, 1e-6f);  // on after the hold
      EXPECT_NEAR(*afterProbe.heard[1].value.get<float>(), 0.2f, 1e-6f);
    }
    for (SceneNode* n : {&before, &switcher, &after}) n->destroy();
    rt.runFrame();
  }
}

// Hears float updates and counts them by its tag, so the counts outlive it.
class LaneEar : public ComponentOf<LaneEar> {
 public:
  static void describe(ClassBuilder<LaneEar>& b) {
    b.kind("TweenLaneEar");
    b.method<&LaneEar::updated>("Ear_float");
  }
  // Points at a map owned by the test, and must be set before the ear's first update, which writes
  // through it.
  std::map<std::string, int>* heard = nullptr;
  std::string tag;
  void updated(float) { ++(*heard)[tag]; }
};

// On its fourth float update, runs what it was given.
class LaneChanger : public ComponentOf<LaneChanger> {
 public:
  static void describe(ClassBuilder<LaneChanger>& b) {
    b.kind("TweenLaneChanger");
    b.method<&LaneChanger::updated>("Changer_float");
  }
  std::function<void()> onFourth;
  int calls = 0;
  void updated(float) {
    // Equality makes the change happen once, and calls keeps counting even when onFourth is empty.
    if (++calls == 4 && onFourth) onFourth();
  }
};

struct ComponentChangeCase {
  const char* what;
  // Changes the node whose only component so far is `ear`; an ear it adds
  // is returned, to be tagged.
  std::function<LaneEar*(SceneNode& node, LaneEar& ear)> change;
  // Whether the ear present from the start keeps receiving updates after the change.
  bool earHearsOn;
  // Whether the change returns a new ear, whose updates are then counted under the old tag with a
  // "+" added.
  bool addsAnEar;
  friend void PrintTo(const ComponentChangeCase& c, std::ostream* os) { *os << c.what; }
};

class TweenComponentChangeTest : public TweenEngineTest,
                                 public ::testing::WithParamInterface<ComponentChangeCase> {};

// A float tween updating its own node calls, at each step, what the node has
// then: a change from outside counts from the next frame, one made by another
// tween's update counts at once for the tweens after that one and from the
// next frame for those before it.
TEST_P(TweenComponentChangeTest, AFloatTweenUpdatesWhatItsNodeHasAtEachStep) {
  for (bool fromACallback : {false, true}) {
    SCOPED_TRACE(fromACallback ? "from a callback" : "from outside");
    // Outlives the components, so the counts of an ear that was removed can still be read.
    std::map<std::string, int> heard;
    SceneNode& before = rt.createRoot("Before");
    SceneNode& changer = rt.createRoot("Changer");
    SceneNode& after = rt.createRoot("After");
    auto earOn = [&](SceneNode& n, std::string tag) -> LaneEar& {
      auto& ear = n.addComponent<LaneEar>();
      ear.heard = &heard;
      ear.tag = std::move(tag);
      return ear;
    };
    LaneEar& beforeEar = earOn(before, "before");
    LaneEar& afterEar = earOn(after, "after");
    // Applies the case's change to both outer nodes and wires up any added ear straight away,
    // because that ear may be called later in the same frame. It captures locals by reference,
    // which holds since it runs within this pass.
    auto change = [&] {
      for (auto [n, ear, tag] :
           {std::tuple(&before, &beforeEar, "before+"), std::tuple(&after, &afterEar, "after+")}) {
        if (LaneEar* added = GetParam().change(*n, *ear)) {
          added->heard = &heard;
          added->tag = tag;
        }
      }
    };
    auto& ch = changer.addComponent<LaneChanger>();
    if (fromACallback) ch.onFourth = change;
    auto updating = [](const char* method) {
      TweenParams r;
      r.set("from", 0.0f).set("to", 1.0f).set("time", 1.0).set("onUpdate", method);
      return r;
    };
    // Started in this order so that the changer's callback falls between the steps of the other
    // two.
    engine().startValueTween(before, updating("Ear_float"));
    engine().startValueTween(changer, updating("Changer_float"));
    engine().startValueTween(after, updating("Ear_float"));
    rt.runFrames(3);
    if (!fromACallback) change();
    rt.runFrames(3);
    // The changer must have had all six frames, otherwise the fourth update, and with it the
    // change, might not have happened.
    ASSERT_EQ(ch.calls, 6);
    // Frames with the change: the tween before the changer has had the
    // fourth frame's update when the callback runs.
    for (auto [tag, changed] :
         {std::pair("before", fromACallback ? 2 : 3), std::pair("after", 3)}) {
      SCOPED_TRACE(tag);
      // changed is the number of frames that see the change. From the callback in frame 4, after
      // sees it in frames 4 to 6 and before in 5 and 6, so a removed ear counts 3 and 4. From
      // outside both see it in three frames, and both count 3.
      EXPECT_EQ(heard[tag], GetParam().earHearsOn ? 6 : 6 - changed);
      EXPECT_EQ(heard[std::string(tag) + "+"], GetParam().addsAnEar ? changed : 0);
    }
    for (SceneNode* n : {&before, &changer, &after}) n->destroy();
    rt.runFrame();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TweenComponentChangeTest,
    ::testing::Values(ComponentChangeCase{"gainsASecondEar",
                                          [](SceneNode& n, LaneEar&) {
                                            return &n.addComponent<LaneEar>();
                                          },
                                          true, true},
                      ComponentChangeCase{"gainsAComponentWithoutTheOperation",
                                          [](SceneNode& n, LaneEar&) -> LaneEar* {
                                            // A probe has no method called Ear_float, so it must
                                            // neither be called nor disturb the ear beside it.
                                            n.addComponent<TweenProbe>();
                                            return nullptr;
                                          },
                                          true, false},
                      ComponentChangeCase{"losesItsEar",
                                          [](SceneNode& n, LaneEar& ear) -> LaneEar* {
                                            n.removeComponent(ear);
                                            return nullptr;
                                          },
                                          false, false},
                      ComponentChangeCase{"swapsItsEarForANewOne",
                                          [](SceneNode& n, LaneEar& ear) {
                                            // Leaves the node with as many components as it had,
                                            // so comparing their number would not reveal the
                                            // change. The removed ear must fall silent and the new
                                            // one take over.
                                            n.removeComponent(ear);
                                            return &n.addComponent<LaneEar>();
                                          },
                                          false, true},
                      ComponentChangeCase{"goesInactive",
                                          [](SceneNode& n, LaneEar&) -> LaneEar* {
                                            // The ear stays on the node; it goes quiet because the
                                            // tween itself is held.
                                            n.setActive(false);
                                            return nullptr;
                                          },
                                          false, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TweenEngineTest, ATweenWithoutUpdatesWhoseNodeIsDestroyedEndsWithoutACall) {
  SceneNode& doomed = rt.createRoot("Doomed");
  TweenParams r;
  // Looping, so the tween could not have ended on its own: the zero count at the end can come only
  // from the node's destruction.
  r.set("from", 0.0f).set("to", 1.0f).set("time", 0.4).set("loopType", "loop");
  r.set("onComplete", "Probe_complete").set("onCompleteTarget", *node);
  engine().startValueTween(doomed, r);
  rt.runFrames(3);
  doomed.destroy();
  rt.runFor(1.0);
  EXPECT_EQ(probe->countOf("complete"), 0u);
  EXPECT_EQ(engine().tweenCount(), 0u);
}

TEST_F(TweenEngineTest, IgnoringTheTimeScaleRunsOnUnscaledTime) {
  // Scaled time stands still from here on, yet runFor(1.0) still runs 25 frames.
  rt.clock().setTimeScale(0);
  TweenParams unscaled = request(0.0f, 1.0f, 0.4);
  unscaled.set("ignoreTimeScale", true);
  engine().startValueTween(*node, unscaled);
  engine().startValueTween(*node, request(5.0f, 6.0f, 0.4));
  rt.runFor(1.0);
  EXPECT_EQ(probe->countOf("complete"), 1u);
  // The unscaled tween gives 10 updates, its exact end included, and then stops. The scaled one
  // makes no progress but still reports in each of the 25 frames.
  EXPECT_EQ(probe->countOf("update"), 10u + 25u);  // the scaled one stands at its start
  EXPECT_EQ(*probe->heard.back().value.get<float>(), 5.0f);
}

// The error is a fragment the log must contain, not necessarily the whole message.
struct BadName {
  const char* key;
  const char* name;
  const char* error;
  friend void PrintTo(const BadName& b, std::ostream* os) { *os << b.key << " " << b.name; }
};

class TweenBadNameTest : public TweenEngineTest, public ::testing::WithParamInterface<BadName> {};

TEST_P(TweenBadNameTest, RunsLinearOrOnceWithOneError) {
  TweenParams r = request(0.0f, 1.0f, 0.2);
  r.set(GetParam().key, GetParam().name);
  engine().startValueTween(*node, r);
  // Checked before a frame runs, so the error has to come from the start call itself, and just
  // once.
  ASSERT_EQ(rt.log().count(LogLevel::Error), 1u);
  EXPECT_TRUE(rt.log().contains(GetParam().error)) << rt.log().entries().back().text;
  rt.runFor(1.0);
  // One complete in five times the duration shows that an unknown loop mode falls back to a single
  // run.
  EXPECT_EQ(probe->countOf("complete"), 1u);
  // The first update comes after one of five frames, so a linear run gives 0.2.
  EXPECT_NEAR(*probe->heard[1].value.get<float>(), 0.2f, 1e-6f);  // linear
}

// The index is part of the test name because easeType appears twice and gtest needs unique names.
INSTANTIATE_TEST_SUITE_P(
    Names, TweenBadNameTest,
    ::testing::Values(BadName{"easeType", "easeInOutBoing", "unknown curve \"easeInOutBoing\""},
                      BadName{"easeType", "", "unknown curve \"\""},
                      BadName{"loopType", "forever", "unknown loop mode \"forever\""},
                      BadName{"colour", "red", "unknown parameter \"colour\""}),
    [](const auto& info) {
      return std::string(info.param.key) + "_" + std::to_string(info.index);
    });

TEST_F(TweenEngineTest, ARequestWithoutEndsOfOneTypeIsRefused) {
  TweenParams noEnd;
  // The onStart is there so that a tween which ran despite the missing end would be heard.
  noEnd.set("from", 1.0f).set("time", 1.0).set("onStart", "Probe_start");
  engine().startValueTween(*node, noEnd);
  // Both ends are present here, but one is a float and the other a Vec2.
  engine().startValueTween(*node, request(1.0f, Vec2{1, 2}, 1.0));
  EXPECT_EQ(rt.log().count(LogLevel::Error), 2u);
  rt.runFor(1.0);
  EXPECT_TRUE(probe->heard.empty());
}

struct ShakeCase {
  ShakeKind kind;
  const char* what;
  friend void PrintTo(const ShakeCase& c, std::ostream* os) { *os << c.what; }
};

class TweenShakeTest : public TweenEngineTest, public ::testing::WithParamInterface<ShakeCase> {};

Vec3 propertyOf(const SceneNode& n, ShakeKind kind) {
  switch (kind) {
    case ShakeKind::Position:
      return n.localPosition();
    case ShakeKind::Scale:
      return n.localScale();
    case ShakeKind::Rotation:
      break;
  }
  // For a rotation this returns the quaternion's x, y and z, good for an exact comparison but not
  // a displacement in degrees. The test compares the full quaternion separately.
  Quat q = n.localRotation();
  return {q.x, q.y, q.z};
}

TEST_P(TweenShakeTest, StaysWithinAShrinkingBoundAndReturnsExactly) {
  const ShakeKind kind = GetParam().kind;
  // Base values away from zero and one, so a shake that set the property outright, or came back to
  // a default, would not pass.
  node->setLocalPosition({1, 2, 3});
  node->setLocalEulerAngles({10, 20, 30});
  node->setLocalScale({2, 2, 2});
  const Quat baseRotation = node->localRotation();
  const Vec3 base = propertyOf(*node, kind);
  const Vec3 amount{0.5f, 1.0f, 0.25f};
  TweenParams r;
  r.set("amount", amount).set("time", 1.0).set("delay", 0.2);
  r.set("onStart", "Probe_start").set("onComplete", "Probe_complete");
  engine().startShake(kind, *node, r);
  rt.runFor(0.2);
  EXPECT_EQ(probe->countOf("start"), 1u);
  double startedAt = rt.clock().time();
  bool moved = false;
  for (int f = 1; f < 25; ++f) {
    rt.runFrame();
    // The bound shrinks linearly over the 1 s shake: 0.4 s in it is 0.6, allowing 0.3, 0.6 and
    // 0.15 on the three axes.
    float bound = 1.0f - static_cast<float>(rt.clock().time() - startedAt);
    if (kind == ShakeKind::Rotation) {
      // Compare the displacement as Euler angles about the node's own axes.
      Quat q = node->localRotation();
      Vec3 e = (baseRotation.inverse() * q).toEuler();
      // Brings angles above 180 into the negative range, so a small turn backwards such as 359.5
      // counts as -0.5 and fits the bound.
      auto wrap = [](float a) { return a > 180 ? a - 360 : a; };
      Vec3 d{wrap(e.x), wrap(e.y), wrap(e.z)};
      EXPECT_LE(std::fabs(d.x), amount.x * bound + 1e-3f);
      EXPECT_LE(std::fabs(d.y), amount.y * bound + 1e-3f);
      EXPECT_LE(std::fabs(d.z), amount.z * bound + 1e-3f);
      moved |= !(q == baseRotation);
    } else {
      Vec3 d = propertyOf(*node, kind) - base;
      EXPECT_LE(std::fabs(d.x), amount.x * bound + 1e-5f) << "frame " << f;
      EXPECT_LE(std::fabs(d.y), amount.y * bound + 1e-5f) << "frame " << f;
      EXPECT_LE(std::fabs(d.z), amount.z * bound + 1e-5f) << "frame " << f;
      moved |= !(d == Vec3{});
    }
  }
  // Needed because a shake that did nothing would satisfy all the bounds above.
  EXPECT_TRUE(moved);
  EXPECT_EQ(probe->countOf("complete"), 0u);
  // The 25th frame after the start completes the 1 s; the loop covered 24.
  rt.runFrame();
  EXPECT_EQ(probe->countOf("complete"), 1u);
  // Exact equality: the last step must restore the base itself, as leftover offsets would add up
  // over repeated shakes.
  EXPECT_EQ(propertyOf(*node, kind), base);
  // All three properties are checked whichever one was shaken, so the other two must not have
  // moved either.
  EXPECT_EQ(node->localRotation(), baseRotation);
  EXPECT_EQ(node->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(node->localScale(), (Vec3{2, 2, 2}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TweenShakeTest,
                         ::testing::Values(ShakeCase{ShakeKind::Position, "position"},
                                           ShakeCase{ShakeKind::Rotation, "rotation"},
                                           ShakeCase{ShakeKind::Scale, "scale"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TweenEngineTest, MoveByCarriesTheNodeByItsAmountAlongTheCurve) {
  node->setPosition({-25, 2, 10});
  TweenParams r;
  r.set("amount", Vec3{50, 0, 0}).set("time", 1.0).set("easeType", "punch");
  engine().startMoveBy(*node, r);
  rt.runFrames(5);
  // By the formula in EasingTest.cpp, punch at 0.2 is about -0.217, which times 50 puts x near
  // -35.8, well away from the start.
  EXPECT_NE(node->position().x, -25.0f);
  rt.runFor(1.0);
  EXPECT_EQ(node->position(), (Vec3{-25, 2, 10}));  // a punch ends where it began

  TweenParams straight;
  straight.set("amount", Vec3{50, 0, 0}).set("time", 0.4).set("onComplete", "Probe_complete");
  engine().startMoveBy(*node, straight);
  rt.runFor(0.5);
  // The second move starts from where the punch came back to, so -25 + 50 gives 25.
  EXPECT_EQ(node->position(), (Vec3{25, 2, 10}));
  EXPECT_EQ(probe->countOf("complete"), 1u);
}

TEST_F(TweenEngineTest, CallbacksMayStopOrStartTweensOfTheirOwnNode) {
  class Restarter : public ComponentOf<Restarter> {
   public:
    static void describe(ClassBuilder<Restarter>& b) {
      b.kind("TweenRestarter");
      // Registered under the same names the probe uses, so one request calls both components: the
      // probe records while this one acts.
      b.method<&Restarter::again>("Probe_complete");
      b.method<&Restarter::halt>("Probe_float");
    }
    int restarts = 0;
    TweenParams req;
    void again() {
      // The increment comes after the comparison, so the first two completes start another run and
      // the third does not, leaving restarts at 3.
      if (restarts++ < 2) node().runtime()->system<TweenEngine>().startValueTween(node(), req);
    }
    void halt(float v) {
      // The short tweens stay at or below 1, so only the long one can trigger this. It climbs 4 a
      // frame and first exceeds 250 at 252, in its 13th frame, and is then stopped from inside its
      // own update.
      if (v > 250) node().runtime()->system<TweenEngine>().stopTweens(node());
    }
  };
  auto& r = node->addComponent<Restarter>();
  r.req = request(0.0f, 1.0f, 0.08);
  engine().startValueTween(*node, r.req);
  engine().startValueTween(*node, request(200.0f, 300.0f, 1.0));  // stops all at once
  rt.runFor(1.0);
  EXPECT_EQ(engine().tweenCount(), 0u);
  EXPECT_EQ(r.restarts, 3);
  // Three short runs and the long one. Only the short ones complete, having finished well before
  // the long one is stopped at about 0.52 s.
  EXPECT_EQ(probe->countOf("start"), 4u);
  EXPECT_EQ(probe->countOf("complete"), 3u);
}

}  // namespace
}  // namespace nuko::test
