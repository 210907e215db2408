#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationGraph.h"
#include "platform/animation/AnimationStateHooks.h"
#include "platform/scene/Component.h"

namespace nuko {

// Plays the states of an AnimationGraph on its node. Each animation update
// (the Animation phase of the frame) advances the current state by the
// frame's time, delivers its cues as calls by name on the node, tells the
// state's hooks, then takes the first transition that holds. A state's
// sprite track is sampled right after the time advances, before the cues.
//
// Timing: a state begins at the first animation update after it was entered,
// so a state of 1 second played in frame N reaches its end in the update of
// the frame one second later. A transition at a state's end carries the
// time past the end into the next state.
//
// On activation the default state is entered (when none is current); on
// deactivation the current state is exited (its hooks hear it) and play
// starts over from the default state at the next activation.
class AnimationController : public ComponentOf<AnimationController> {
 public:
  std::shared_ptr<const AnimationGraph> Graph;
  // Runs on unscaled time (menus that animate while the game is paused).
  bool UnscaledTime = false;

  static void describe(ClassBuilder<AnimationController>& b);
  ~AnimationController() override;

  // Enters a state by name at its beginning, restarting it if current. An
  // unknown name is logged and changes nothing.
  void play(const std::string& state);
  void setFloat(const std::string& parameter, float value);
  float getFloat(std::string_view parameter) const;

  bool hasState(std::string_view state) const;
  // The current state's name, empty when none.
  Name currentState() const;
  // Seconds since the current state began, and as normalized time.
  double stateTime() const { return static_cast<double>(timeNs_) / 1e9; }
  AnimationStateInfo stateInfo() const;
  // The hooks made for a state, for tests and tools.
  std::vector<AnimationStateHooks*> hooksOf(std::string_view state);

  void onActivated() override;
  void onDeactivated() override;

  // Called by the animation facility once per frame.
  void advance(double deltaSeconds);

 private:
  struct StateRun {
    const AnimationState* data = nullptr;
    std::vector<std::unique_ptr<AnimationStateHooks>> hooks;
  };
  bool ensureBuilt();
  void enter(int index);
  void exitCurrent();
  // Runs one step of the current state; returns the state to go on to.
  int step(int64_t ns);
  void deliver(const AnimationState& s, double from, double to);
  // Writes the sprite track's value at the current time into the node's
  // image, then tells the image.
  void sampleSprite(const AnimationState& s);
  float normalized(const AnimationState& s) const;

  const AnimationGraph* built_ = nullptr;
  std::vector<StateRun> states_;
  std::vector<std::pair<std::string, float>> params_;
  int current_ = -1;
  // Whole nanoseconds, as the clock counts, so that a state ends on the
  // exact frame.
  int64_t timeNs_ = 0;
  int64_t carryNs_ = 0;
  bool fresh_ = false;
  uint64_t serial_ = 0;  // changes on every entry and exit
  bool registered_ = false;
};

}  // namespace nuko
