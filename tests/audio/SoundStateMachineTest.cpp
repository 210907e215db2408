/*
 * Checks the hooks that start and stop sounds as an animated character enters and leaves states.
 * Set-up builds a character from a written graph and hands the hooks their banks; each test then
 * sets the parameter "Go" to change state, runs the clock, and compares sound times with the time
 * of entry. The effect hook and the voice hook share the Yawn state but differ in start time and
 * in whether leaving stops them.
 */
#include "audio/AudioFixture.h"
#include "audio/SoundStateMachine.h"
#include "audio/TrSoundStateMachine.h"
#include "platform/animation/AnimationController.h"

namespace nuko::test {
namespace {

// A character whose graph carries the state sound players: from "Idle" the
// parameter "Go" leads to "Yawn" (1), "Zero" (2) or "Loop" (3), and back
// with 0. The effect's candidate is yawn (3 s), the voice's "hola".
class SoundStateMachineTest : public AudioTest {
 protected:
  // The order counts: the graph and the template must be written before the character is
  // instantiated from them, and the hooks exist only after that, so the banks come last.
  void SetUp() override {
    AudioTest::SetUp();
    auto back =
        Json{{"to", "Idle"}, {"parameter", "Go"}, {"condition", "Equals"}, {"threshold", 0}};
    auto go = [](const char* to, int v) {
      return Json{{"to", to}, {"parameter", "Go"}, {"condition", "Equals"}, {"threshold", v}};
    };
    // Yawn and Zero do not loop and have no way out but "Go" back at 0, so a state holds past its
    // length until the test leaves it. Zero has length 0 to try the division of start time by
    // length.
    content.writeJson("animations/nuko.json",
                      {{"kind", "AnimationGraph"},
                       {"defaultState", "Idle"},
                       {"parameters", {{{"name", "Go"}, {"value", 0}}}},
                       {"states",
                        {{{"name", "Idle"},
                          {"length", 1},
                          {"loop", true},
                          {"transitions", {go("Yawn", 1), go("Zero", 2), go("Loop", 3)}}},
                         {{"name", "Yawn"},
                          {"length", 2},
                          {"hooks",
                           {{{"kind", "SoundStateMachine"}, {"timeToStart", 1}},
                            {{"kind", "TrSoundStateMachine"}, {"stopSound", false}}}},
                          {"transitions", {back}}},
                         {{"name", "Zero"},
                          {"length", 0},
                          {"hooks", {{{"kind", "SoundStateMachine"}, {"timeToStart", 1}}}},
                          {"transitions", {back}}},
                         {{"name", "Loop"},
                          {"length", 1},
                          {"loop", true},
                          {"hooks",
                           {{{"kind", "SoundStateMachine"},
                             {"timeToStart", 1.6},
                             {"loop", true},
                             {"stopSound", false}}}},
                          {"transitions", {back}}}}}});
    content.writeJson(
        "resources/Nuko.json",
        {{"template",
          {{"name", "Nuko"},
           {"components", {{{"kind", "AnimationController"}, {"Graph", "animations/nuko"}}}}}}});
    SceneNode* nuko = rt->instantiate("Nuko");
    ASSERT_NE(nuko, nullptr) << rt->log().entries().back().text;
    anim = nuko->getComponent<AnimationController>();
    // The banks are made in code: hand them to the hooks the controller made.
    for (const char* state : {"Yawn", "Zero", "Loop"}) {
      // A state may carry both kinds of hook, so each is told apart by its type and given the bank
      // that fits it.
      for (AnimationStateHooks* h : anim->hooksOf(state)) {
        if (auto* fx = dynamic_cast<SoundStateMachine*>(h)) {
          fx->soundData = effects;
          fx->sound = {4};  // yawn, 3 s
        } else if (auto* voice = dynamic_cast<TrSoundStateMachine*>(h)) {
          voice->soundData = voices;
          voice->sound = {"hola"};
        }
      }
    }
    rt->runFrame();
  }
  SoundStateMachine& effectHook(const char* state) {
    // The unchecked cast relies on the graph listing the SoundStateMachine first in each of the
    // three states; with another order this would have to change.
    return *static_cast<SoundStateMachine*>(anim->hooksOf(state).at(0));
  }
  // Moves to a state and returns the app time of the update that entered it.
  double enter(int go) {
    anim->setFloat("Go", static_cast<float>(go));
    rt->runFrame();
    // The last animation record belongs to the change just made, so its time is the moment of
    // entry from which the tests count.
    return rt->trace().recordsOf("animation").back()["t"];
  }

  AnimationController* anim = nullptr;
};

// The delay is turned into a share of the state's length: 1 s of 2 s is 0.5. Running on to 3.5 s,
// past the state's end, shows that the sound does not start again while the state holds.
TEST_F(SoundStateMachineTest, AnEffectOneSecondIntoATwoSecondStateStartsAtHalfItsTime) {
  double entered = enter(1);
  EXPECT_FLOAT_EQ(effectHook("Yawn").normalizedStart(), 0.5f);
  runUntil(entered + 0.96);
  EXPECT_TRUE(timesOf("yawn").empty());
  runUntil(entered + 3.5);  // the state holds; the sound starts once
  expectTimes(timesOf("yawn"), {entered + 1});
  EXPECT_FALSE(heard().back().loop);
}

TEST_F(SoundStateMachineTest, ZeroPlaysOnEntryAndOnlyTheStoppingHooksStopOnExit) {
  double entered = enter(1);
  expectTimes(timesOf("hola_es"), {entered});  // the voice line, on entry
  // At this point the yawn, started at 1 s and 3 s long, is still playing, so only the exit can
  // have stopped it.
  runUntil(entered + 1.5);
  enter(0);
  // The effect stops with the state; the voice (stopSound clear) goes on.
  EXPECT_EQ(stopped(), std::vector<std::string>{"yawn"});
  runUntil(entered + 3);
  EXPECT_EQ(stopped("ended"), std::vector<std::string>{"hola_es"});
}

// Entering must reset what the hook remembers of its last start; otherwise the second visit would
// be silent.
TEST_F(SoundStateMachineTest, EveryVisitStartsItsSoundAgain) {
  double first = enter(1);
  runUntil(first + 1.2);
  enter(0);
  double second = enter(1);
  runUntil(second + 1.2);
  expectTimes(timesOf("yawn"), {first + 1, second + 1});
  expectTimes(timesOf("hola_es"), {first, second});
}

// The state lasts 1 s, so a delay of 1.6 s falls in its second pass; the start must count passes
// and not only the place within one.
TEST_F(SoundStateMachineTest, ALoopingSoundStartsInALaterPassAndStopsOnExit) {
  double entered = enter(3);
  runUntil(entered + 1.56);
  EXPECT_TRUE(heard().empty());
  runUntil(entered + 4);
  expectTimes(timesOf("yawn"), {entered + 1.6});
  EXPECT_TRUE(heard().back().loop);
  // Started at 1.6 s, the clip would end at 4.6 s without looping. The exit below stops it
  // although stopSound is false on this hook.
  runUntil(entered + 8);  // looping, long past its 3 seconds
  EXPECT_TRUE(stopped("ended").empty());
  enter(0);
  EXPECT_EQ(stopped(), std::vector<std::string>{"yawn"});
}

// Leaving must stop the clip that was picked on this visit, not pick again. If it did pick again,
// an even choice would be wrong half the time, and twelve visits would all pass only once in 4096
// runs.
TEST_F(SoundStateMachineTest, ExitStopsTheLoopThatWasStartedAmongTwoCandidates) {
  effectHook("Loop").sound = {4, 1};  // yawn or blink
  for (int visit = 0; visit < 12; ++visit) {
    SCOPED_TRACE(visit);
    double entered = enter(3);
    // Two seconds is past the 1.6 s delay, so the sound is playing when the state is left.
    runUntil(entered + 2);
    ASSERT_EQ(heard().size(), static_cast<size_t>(visit + 1));
    enter(0);
    ASSERT_EQ(stopped().size(), static_cast<size_t>(visit + 1));
    EXPECT_EQ(stopped().back(), heard().back().clip);
  }
}

// With no length to divide by, the start is taken as 0 instead of 1 s over 0, and the sound comes
// with the entry.
TEST_F(SoundStateMachineTest, AZeroLengthStateStartsItsSoundAtItsFirstUpdate) {
  double entered = enter(2);
  EXPECT_EQ(effectHook("Zero").normalizedStart(), 0.0f);
  expectTimes(timesOf("yawn"), {entered});  // its first update is the entering one
  rt->runFrames(10);
  EXPECT_EQ(timesOf("yawn").size(), 1u);
}

TEST_F(SoundStateMachineTest, NoCandidatesOrNoLineMeansSilenceAndNothingFails) {
  for (AnimationStateHooks* h : anim->hooksOf("Yawn")) {
    if (auto* fx = dynamic_cast<SoundStateMachine*>(h)) fx->sound.clear();
    if (auto* voice = dynamic_cast<TrSoundStateMachine*>(h)) voice->sound = {"missing"};
  }
  double entered = enter(1);
  runUntil(entered + 2.5);
  // The flag is set once the start time has passed, even if there was nothing to play, so it does
  // not prove that a sound was heard.
  EXPECT_TRUE(effectHook("Yawn").soundLaunched());
  enter(0);
  EXPECT_TRUE(heard().empty());
  EXPECT_TRUE(stopped().empty());
  EXPECT_TRUE(rt->log().entries().empty());
}

TEST_F(SoundStateMachineTest, TheCandidateListIsHiddenAndTheDefaultsStopOnExit) {
  // Reads the registered class description, so this covers what is declared about the field and
  // not only its C++ type.
  const ClassInfo& info = classInfoOf<TrSoundStateMachine>();
  EXPECT_TRUE(info.isA(classInfoOf<AnimationStateHooks>()));
  EXPECT_TRUE(info.field("sound")->meta.hidden);
  // A hook whose graph entry leaves these fields out gets these values: it starts on entry, plays
  // once and stops on exit.
  TrSoundStateMachine fresh;
  EXPECT_TRUE(fresh.stopSound);
  EXPECT_FALSE(fresh.loop);
  EXPECT_EQ(fresh.timeToStart, 0);
}

}  // namespace
}  // namespace nuko::test
