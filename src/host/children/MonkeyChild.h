#pragma once

// The random child of `nuko play --monkey`: at random (seeded) moments it
// taps whatever a child can see and touch, sometimes twice within 50 ms or in
// bursts, presses back, toggles the voice, turns the language, drags and
// slides, and sometimes waits for the narration. Around it, the app is held
// to what must always be true, checked after every frame; the first thing
// that breaks stops the run with the input script that led to it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/scene/RuntimeSystem.h"

namespace nuko {

class FrameDefinition;
class Runtime;
class SceneNode;

class MonkeyChild : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Input;
  explicit MonkeyChild(Runtime& runtime) : runtime_(runtime) {}

  void start(uint64_t seed);
  void update(Runtime& runtime) override;

  // Every action so far, as lines of an input script.
  const std::vector<std::string>& actions() const { return actions_; }

 private:
  enum class Kind { Tap, Back, Drag, Slide };
  struct Planned {
    double at = 0;
    Kind kind = Kind::Tap;
    Ref<SceneNode> node;
    float value = 0;
  };
  // What a child can touch now: shown, let through by its groups, and in
  // view (on the story strip: the current frame and its neighbours).
  std::vector<SceneNode*> touchable();
  SceneNode* pick(const std::vector<SceneNode*>& nodes);
  SceneNode* pickWith(const std::vector<SceneNode*>& nodes, bool (*test)(SceneNode&));
  void plan(double now);
  void perform(const Planned& p, double now);
  void record(double now, const std::string& what);

  Runtime& runtime_;
  Random random_;
  bool started_ = false;
  double nextAt_ = 0;
  std::deque<Planned> queue_;
  std::vector<std::string> actions_;
};

struct MonkeyOptions {
  uint64_t seed = 1;
  double seconds = 3600;  // of app time
  // Memory may settle for this long before it is held to its level.
  double memorySettle = 300;
  // Off where the resident set says nothing of the app (a sanitizer's
  // quarantine keeps freed memory).
  bool checkMemory = true;
  // Called once a minute of app time with the resident set in bytes.
  std::function<void(double seconds, size_t residentBytes)> onMinute;
  // A window to play in: `show` is given each launch before its first scene
  // opens, and `frame` runs each of its frames (false: stop playing, the
  // window was closed). Unset, the frames run headless as fast as they can.
  std::function<void(Runtime&)> show;
  std::function<bool(Runtime&)> frame;
};

struct MonkeyResult {
  bool ok = true;
  double seconds = 0;  // app time played
  int launches = 0;
  size_t actions = 0;
  std::string failure;  // what broke, when, the seed and the last actions
  std::string script;   // the input script that leads to it, from the last launch
  size_t residentAtMinute = 0;
  size_t residentAtEnd = 0;
};

// Plays the monkey on runtimes made by `launch` (a new one each time the
// child ends the app with the back key) for `seconds` of app time.
MonkeyResult runMonkey(const std::function<std::unique_ptr<Runtime>()>& launch,
                       const MonkeyOptions& options);

// On a crash during runMonkey, writes the signal, the seed and the input
// script so far to standard error before the process dies (for the command;
// tests let their runner report crashes).
void reportMonkeyCrashes();

// The process's resident set, in bytes (0 where it cannot be read).
size_t residentSetBytes();

}  // namespace nuko
