/*
 * Drives the app with seeded random input and stops at the first rule that breaks. In each frame
 * the child plans an action when none is waiting, performs those that are due and writes each down
 * as a line of an input script. The run loop launches one runtime after another until the app time
 * is used up, and checks the app's state after each frame and its memory once a minute. The crash
 * handler reads the same list of lines through a global pointer, so that pointer must be cleared
 * before the runtime holding the child goes away.
 */
#include "host/children/MonkeyChild.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>

#include "app/CycleButton.h"
#include "app/NukoInGameControl.h"
#include "platform/input/Collider.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEventRelay.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/SliderControl.h"
#include "platform/ui/ToggleControl.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"

namespace nuko {

namespace {

// A button or toggle decides for its whole node: when it is disabled, a collider on the same node
// does not make it pressable. Colliders count only on nodes with neither, and triggers do not
// count.
bool pressable(SceneNode& n) {
  if (auto* b = n.getComponent<ButtonControl>())
    return b->interactable() && b->isActiveAndEnabled();
  if (auto* t = n.getComponent<ToggleControl>())
    return t->interactable() && t->isActiveAndEnabled();
  for (Collider* c : n.getComponents<Collider>()) {
    if (!c->isTrigger() && c->isActiveAndEnabled()) return true;
  }
  return false;
}
bool isToggle(SceneNode& n) {
  return n.getComponent<ToggleControl>() != nullptr;
}
bool isCycle(SceneNode& n) {
  return n.getComponent<CycleButton>() != nullptr;
}
bool isDraggable(SceneNode& n) {
  return !n.getComponents<PointerEventRelay>().empty();
}
bool isSlider(SceneNode& n) {
  auto* s = n.getComponent<SliderControl>();
  return s && s->interactable() && s->isActiveAndEnabled();
}

std::string quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The frame a strip node belongs to, if any.
const FrameDefinition* frameOf(const SceneNode& node) {
  for (const SceneNode* n = &node; n; n = n->parent()) {
    if (const auto* f = n->getComponent<FrameDefinition>()) return f;
  }
  return nullptr;
}

}  // namespace

// The same seed gives the same rolls. The first plan comes half a second of app time after the
// launch.
void MonkeyChild::start(uint64_t seed) {
  random_.reseed(seed);
  started_ = true;
  nextAt_ = 0.5;
}

std::vector<SceneNode*> MonkeyChild::touchable() {
  std::vector<SceneNode*> out;
  const MovieCameraAnimation* camera = runtime_.findFirst<MovieCameraAnimation>();
  for (const auto& root : runtime_.roots()) {
    root->walk(
        [&](SceneNode& n) {
          if (!n.activeInHierarchy()) return false;
          if ((pressable(n) || isDraggable(n) || isSlider(n)) && groupsAllowInput(n)) {
            // The strip shows the current frame and, half size, its
            // neighbours; the others are off the screen.
            const FrameDefinition* f = camera ? frameOf(n) : nullptr;
            // With the camera at frame 4, nodes of frames 3, 4 and 5 stay. A node outside the
            // strip, or any node in a scene without a camera, is kept whatever its place.
            if (!f || std::abs(f->frameIndex - camera->currentFramePosition) <= 1) {
              out.push_back(&n);
            }
          }
          return true;
        },
        false);
  }
  return out;
}

SceneNode* MonkeyChild::pick(const std::vector<SceneNode*>& nodes) {
  if (nodes.empty()) return nullptr;
  // The upper bound of range is left out, so the index stays inside the list. An empty list has
  // returned above without drawing a random number.
  return nodes[static_cast<size_t>(random_.range(0, static_cast<int32_t>(nodes.size())))];
}

SceneNode* MonkeyChild::pickWith(const std::vector<SceneNode*>& nodes, bool (*test)(SceneNode&)) {
  std::vector<SceneNode*> some;
  for (SceneNode* n : nodes) {
    if (test(*n)) some.push_back(n);
  }
  return pick(some);
}

// The time comes first, in seconds of app time with six decimals, then the action.
void MonkeyChild::record(double now, const std::string& what) {
  actions_.push_back(fmt::format("{:.6f} {}", now, what));
}

// One roll chooses the action by rising limits: 0.55 is past 0.50 and below 0.58, so it is a
// burst. When no node fits the choice, nothing is queued, but the next plan is still put off.
// Nodes are chosen here and tested again in perform, since a queued action may come due some
// frames later.
void MonkeyChild::plan(double now) {
  std::vector<SceneNode*> nodes = touchable();
  double roll = random_.unit();
  auto later = [&](double from, double to) { return now + random_.range(float(from), float(to)); };
  if (roll < 0.40) {
    if (SceneNode* n = pickWith(nodes, pressable)) queue_.push_back({now, Kind::Tap, n});
  } else if (roll < 0.50) {
    // Twice within 50 ms.
    if (SceneNode* n = pickWith(nodes, pressable)) {
      queue_.push_back({now, Kind::Tap, n});
      // The second tap waits for the first frame at or after its time: planned at 10 s and due at
      // 10.03 s, with frames of 1/60 s, it lands at 10.033 s.
      queue_.push_back({later(0.005, 0.05), Kind::Tap, n});
    }
  } else if (roll < 0.58) {
    // A burst over the next second, wherever the hands land.
    int count = random_.range(3, 8);
    // Three to seven taps, each on a node picked anew, 0.02 to 0.25 s apart. The times only rise,
    // which keeps the queue in order: update looks at its front alone.
    double at = now;
    for (int i = 0; i < count; ++i) {
      if (SceneNode* n = pickWith(nodes, pressable)) queue_.push_back({at, Kind::Tap, n});
      at += random_.range(0.02f, 0.25f);
    }
  } else if (roll < 0.64) {
    queue_.push_back({now, Kind::Back, {}});
  } else if (roll < 0.69) {
    if (SceneNode* n = pickWith(nodes, isToggle)) queue_.push_back({now, Kind::Tap, n});
  } else if (roll < 0.74) {
    if (SceneNode* n = pickWith(nodes, isCycle)) queue_.push_back({now, Kind::Tap, n});
  } else if (roll < 0.77) {
    if (SceneNode* n = pickWith(nodes, isDraggable)) {
      queue_.push_back({now, Kind::Drag, n, random_.range(0.0f, 1080.0f)});
    }
  } else if (roll < 0.80) {
    if (SceneNode* n = pickWith(nodes, isSlider)) {
      queue_.push_back({now, Kind::Slide, n, random_.range(0.0f, 1.0f)});
    }
  } else {
    // Listens: long enough for a narration, sometimes much longer.
    nextAt_ = later(8, 40);
    // Returns here so that the short pause below does not replace the long one.
    return;
  }
  // Counted from the planning, not from the last queued tap. If a burst lasts longer than this
  // pause, the next plan waits until the queue is empty.
  nextAt_ = later(0.2, 3);
}

void MonkeyChild::perform(const Planned& p, double now) {
  InputSystem& input = runtime_.system<InputSystem>();
  // Back needs no node, so it is handled before the node is tested. With frames of 1/60 s, a press
  // at 10 s is written as 10.008333, halfway to the next frame.
  if (p.kind == Kind::Back) {
    // The key goes down in the next frame's Input phase (this system runs
    // after the input's own): the script says so.
    record(now + 0.5 * static_cast<double>(runtime_.clock().frameIntervalNs()) / 1e9, "back");
    input.pressBack();
    return;
  }
  SceneNode* n = p.node.get();
  // Between the plan and now the node may have gone or been hidden.
  if (!n || !n->activeInHierarchy() || !groupsAllowInput(*n)) return;
  switch (p.kind) {
    case Kind::Tap:
      if (!pressable(*n)) return;
      // Written down before the tap is made, so that a tap which crashes the app is already in the
      // list the crash report prints. Drags and slides keep the same order.
      record(now, "tap " + quoted(n->path()));
      input.tap(*n);
      break;
    case Kind::Drag:
      record(now, fmt::format("drag {} {}", quoted(n->path()), p.value));
      input.drag(*n, p.value, true);
      break;
    case Kind::Slide:
      if (!isSlider(*n)) return;
      record(now, fmt::format("slide {} {}", quoted(n->path()), p.value));
      input.slide(*n, p.value);
      break;
    // Handled above; the case only completes the switch.
    case Kind::Back:
      break;
  }
}

void MonkeyChild::update(Runtime& rt) {
  if (!started_) return;
  const double now = rt.clock().unscaledTime();
  // Planning comes before performing, so an action planned for now runs in this same frame.
  if (queue_.empty() && now >= nextAt_) plan(now);
  // The small margin lets an action due in this frame run despite rounding in the sums of times.
  while (!queue_.empty() && queue_.front().at <= now + 1e-9) {
    // Copied out, because pop_front destroys the element that perform would otherwise refer to.
    Planned p = queue_.front();
    queue_.pop_front();
    perform(p, now);
  }
}

size_t residentSetBytes() {
  // Linux lists the total size and then the resident size here, both in pages: 25600 resident
  // pages of 4096 bytes make 100 MiB.
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

namespace {

// What the crash report reads: set for each launch of runMonkey.
const std::vector<std::string>* gCrashActions = nullptr;
// The seed given for the whole run, not the one derived for the launch, as the run is repeated
// from it.
uint64_t gCrashSeed = 0;

// write may take only part of the text, so the rest is offered again; an error ends it quietly.
void writeAll(const char* text, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void writeNumber(uint64_t value) {
  // Filled from the end, as the last digit comes first: 407 stores 7, then 0, then 4. The largest
  // 64-bit value has 20 digits, so 24 places suffice, and the do loop still writes one digit for
  // 0.
  char digits[24];
  size_t n = 0;
  do {
    digits[sizeof digits - 1 - n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  writeAll(digits + sizeof digits - n, n);
}

// Only write(2) from here on: the process is in an unknown state.
void onCrash(int signal) {
  const char head[] = "nuko play: the monkey child crashed the app (signal ";
  // The length leaves out the string's closing zero byte.
  writeAll(head, sizeof head - 1);
  writeNumber(static_cast<uint64_t>(signal));
  const char seed[] = "), seed ";
  writeAll(seed, sizeof seed - 1);
  writeNumber(gCrashSeed);
  const char tail[] = "; the input script of this launch so far:\n";
  writeAll(tail, sizeof tail - 1);
  // Null while no launch is being played; then only the signal and the seed are written.
  if (gCrashActions) {
    for (const std::string& line : *gCrashActions) {
      writeAll(line.data(), line.size());
      writeAll("\n", 1);
    }
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void reportMonkeyCrashes() {
  for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) ::signal(s, onCrash);
}

namespace {

// Both limits are seconds of app time, so a headless run, which goes faster than real time, is
// held to the same ones.
constexpr double kLongestLoading = 15;
constexpr double kLongestWakeUp = 30;
constexpr int kLoadingScenes[] = {0, 5};

// What must hold after every frame.
class MonkeyWatch {
 public:
  MonkeyWatch(Runtime& rt, double since) : rt_(rt), sceneSince_(since) {}

  // The first thing broken, or "".
  std::string check() {
    const double now = rt_.clock().unscaledTime();
    // Errors are looked for before the log is cleared, and in every scene, also those without
    // story frames.
    for (const LogEntry& e : rt_.log().entries()) {
      if (e.level == LogLevel::Error) return "an error in the log: " + e.text;
    }
    // Read: the log would otherwise grow with app time.
    rt_.log().clear();
    int scene = rt_.activeSceneIndex();
    if (scene != scene_) {
      scene_ = scene;
      sceneSince_ = now;
      awakeSince_ = -1;
      // The frames are gathered once per scene, not searched for after every frame. They are held
      // as Ref and tested before use, since one may go while the scene stays.
      frames_.clear();
      for (FrameDefinition* f : rt_.findAll<FrameDefinition>(true)) frames_.emplace_back(f);
    }
    // A loading scene entered at 100 s is reported by the first check after 115 s.
    if (std::find(std::begin(kLoadingScenes), std::end(kLoadingScenes), scene) !=
            std::end(kLoadingScenes) &&
        now - sceneSince_ > kLongestLoading) {
      return fmt::format("more than {} s on the loading screen (scene {})", kLongestLoading, scene);
    }
    // Without story frames the scene has no current frame to check.
    if (frames_.empty()) return {};
    const MovieCameraAnimation* camera = rt_.findFirst<MovieCameraAnimation>();
    const NukoInGameControl* nuko = rt_.findFirst<NukoInGameControl>();
    if (!camera || !nuko) return {};
    if (nuko->Popup && nuko->Popup->activeInHierarchy()) {
      awakeSince_ = -1;
      return {};  // the wake-up question
    }
    // The start is noted once and reset by the question, by a new scene or by the story showing
    // again, so the limit measures one unbroken wake-up.
    if (nuko->StoryRoot && !nuko->StoryRoot->activeSelf()) {
      // The wake-up: the app goes back to the main screen.
      if (awakeSince_ < 0) awakeSince_ = now;
      if (now - awakeSince_ > kLongestWakeUp) {
        return fmt::format("the wake-up has not reached the main screen after {} s",
                           kLongestWakeUp);
      }
      return {};
    }
    awakeSince_ = -1;
    // One shown frame at the camera's position is enough; others with the same index may be
    // hidden.
    for (const Ref<FrameDefinition>& f : frames_) {
      if (f && f->frameIndex == camera->currentFramePosition && f->node().activeInHierarchy()) {
        return {};
      }
    }
    return fmt::format("the current frame {} is carried by no shown frame",
                       camera->currentFramePosition);
  }

 private:
  Runtime& rt_;
  // No scene has this index, so the first check treats the open scene as new and gathers its
  // frames.
  int scene_ = -2;
  double sceneSince_;
  double awakeSince_ = -1;
  std::vector<Ref<FrameDefinition>> frames_;
};

std::string lastLines(const std::vector<std::string>& lines, size_t n) {
  std::string out;
  // Sizes are unsigned, so the subtraction is made only when it cannot wrap: 25 lines with n = 10
  // start at 15, and 3 lines start at 0.
  for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i) {
    out += "  " + lines[i] + "\n";
  }
  return out;
}

}  // namespace

// The outer loop plays launches, the inner one frames. A failure returns at once with its report;
// running out of time or closing the window ends the run as a success.
MonkeyResult runMonkey(const std::function<std::unique_ptr<Runtime>()>& launch,
                       const MonkeyOptions& o) {
  MonkeyResult result;
  double played = 0;  // app time of the runs before the current one
  double nextMinute = 60;
  size_t settled = 0;  // resident set once memory has settled
  while (played < o.seconds) {
    std::unique_ptr<Runtime> rt = launch();
    if (!rt) {
      result.ok = false;
      result.failure = "the app could not be started";
      return result;
    }
    // Counted before the seed is derived, so the first launch plays the given seed itself; with
    // seed 1 the third plays 1 + 2 * 7919 = 15839.
    ++result.launches;
    rt->system<InputSystem>();  // first: its script phase runs before the child
    MonkeyChild& child = rt->system<MonkeyChild>();
    // Each launch plays on from its own seed, so that its script reproduces it.
    child.start(o.seed + static_cast<uint64_t>(result.launches - 1) * 7919);
    // Set before the first scene opens, so that a crash while it loads is reported too.
    gCrashActions = &child.actions();
    gCrashSeed = o.seed;
    MonkeyWatch watch(*rt, 0);
    if (o.show) o.show(*rt);
    if (!rt->openScene(0)) {
      // The list goes with the runtime on return, so the handler must not keep pointing at it.
      gCrashActions = nullptr;
      result.ok = false;
      result.failure = "the launch scene did not open";
      return result;
    }
    std::string broken;
    bool closed = false;
    while (!rt->quitRequested() && played + rt->clock().unscaledTime() < o.seconds) {
      if (o.frame) {
        closed = !o.frame(*rt);
      } else {
        rt->runFrame();
      }
      broken = watch.check();
      // Minutes are counted over all launches, so a short launch does not start the count again.
      const double total = played + rt->clock().unscaledTime();
      if (total >= nextMinute) {
        size_t rss = residentSetBytes();
        if (nextMinute == 60) result.residentAtMinute = rss;
        if (o.onMinute) o.onMinute(total, rss);
        if (o.checkMemory && total >= o.memorySettle) {
          // The first reading after the settling time becomes the level for the rest of the run,
          // across launches. From a level of 200 MiB, the limit is 200 + 20 + 8 = 228 MiB.
          if (settled == 0) settled = rss;
          // Some slack for the allocator; a leak grows without end.
          if (broken.empty() && rss > settled + settled / 10 + (8u << 20)) {
            broken =
                fmt::format("the resident set grew from {} to {} MiB", settled >> 20, rss >> 20);
          }
        }
        nextMinute += 60;
      }
      // A closed window ends the play only after this frame's checks, so something broken in the
      // last frame still counts.
      if (!broken.empty() || closed) break;
    }
    const double now = rt->clock().unscaledTime();
    // Cleared before the runtime is destroyed, on this path for both outcomes.
    gCrashActions = nullptr;
    result.actions += child.actions().size();
    if (!broken.empty()) {
      result.ok = false;
      result.seconds = played + now;
      result.failure = fmt::format(
          "at {:.3f} s of app time (launch {}, {:.3f} s into it), seed {}: {}\n"
          "last actions:\n{}",
          played + now, result.launches, now, o.seed, broken, lastLines(child.actions(), 10));
      result.script = fmt::format(
          "# the monkey child, seed {}, launch {}: {}\n"
          "# replay: nuko run --seed <the same --seed> --input THIS_FILE\n",
          o.seed, result.launches, broken);
      // Only this launch's actions go in, as each launch starts a new app and a new list.
      for (const std::string& line : child.actions()) result.script += line + "\n";
      result.residentAtEnd = residentSetBytes();
      return result;
    }
    // A launch the child ended at 1000 s of 3600 leaves 2600 s for those that follow.
    played += now;
    if (closed) break;
  }
  result.seconds = played;
  result.residentAtEnd = residentSetBytes();
  return result;
}

}  // namespace nuko
