// `nuko play`: plays the app headless on the virtual clock, the way a child
// would (or as an input script says), and prints a log a person can follow.

#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "app/Bedtime.h"
#include "host/children/AutoChild.h"
#include "host/children/MonkeyChild.h"
#include "host/commands/HostCommand.h"
#include "host/session/HostSession.h"
#include "host/session/PlayLog.h"
#include "host/session/HostWindow.h"

namespace nuko {
namespace {

struct PlayOptions {
  HostOptions host;
  std::vector<int> stories;  // empty: each demo story in turn
  std::string voice;         // "", "on" or "off"
  bool realtime = false;
  double maxSeconds = 3600;
  int bedtimeStories = -1;  // -1: as the bedtime file says
  int bedtimeMinutes = -1;
  bool monkey = false;
  double seconds = 3600;  // of app time, for the monkey
  bool window = false;
  WindowCommandOptions windowOptions;
};

// A fresh data folder for one run, removed at the end: the demo child's
// choices (voice off, a language) must not become the user's settings.
struct TemporaryDataFolder {
  std::filesystem::path path;
  TemporaryDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuko-play-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TemporaryDataFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  TemporaryDataFolder(const TemporaryDataFolder&) = delete;
  TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;
};

// Every story asked for has a scene in the manifest; else one message.
bool storiesExist(Runtime& rt, const std::vector<int>& stories) {
  std::string error;
  auto manifest = rt.resources().readJson("manifest.json", error);
  if (!manifest || !manifest->is_object() || !(*manifest)["scenes"].is_object()) {
    std::cerr << fmt::format("nuko play: the content has no readable manifest: {}\n", error);
    return false;
  }
  std::vector<std::string> known;
  for (auto& [key, value] : (*manifest)["scenes"].items()) known.push_back(key);
  for (int story : stories) {
    if (!(*manifest)["scenes"].contains(std::to_string(story))) {
      std::cerr << fmt::format(
          "nuko play: --story {}: the manifest has no scene {} (its scenes: {})\n", story, story,
          fmt::join(known, ", "));
      return false;
    }
  }
  return true;
}

// The random child: plays for the given app time, relaunching the app each
// time it is ended; on the first broken rule prints what broke and the input
// script that leads there.
int playMonkey(const PlayOptions& o, HostWindow* window) {
  if (!o.host.input.empty()) {
    std::cerr << "nuko play: --monkey plays its own input; leave out --input\n";
    return 2;
  }
  auto launch = [&o]() {
    std::unique_ptr<Runtime> rt = startHost(o.host);
    // Only what matters: ignored taps would fill the terminal for hours.
    if (rt && !o.host.quiet) rt->log().setEcho(true, LogLevel::Warning);
    return rt;
  };
  reportMonkeyCrashes();
  MonkeyOptions mo;
  mo.seed = o.host.seed;
  mo.seconds = o.seconds;
  if (window) {
    // Each launch is shown in the one window, in real time; the rules are
    // held after every frame as headless.
    mo.show = [window](Runtime& rt) { window->attach(rt); };
    mo.frame = [window](Runtime&) { return window->step(); };
  }
  const auto wallStart = std::chrono::steady_clock::now();
  MonkeyResult r = runMonkey(launch, mo);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::cout << fmt::format(
      "monkey: seed {}, {:.1f} s of app time in {:.2f} s ({:.0f}x real time), {} launch(es), {} "
      "action(s), resident set {:.1f} MiB at 1 min and {:.1f} MiB at the end\n",
      o.host.seed, r.seconds, wall, r.seconds / std::max(wall, 1e-9), r.launches, r.actions,
      r.residentAtMinute / 1048576.0, r.residentAtEnd / 1048576.0);
  if (window && !window->error().empty()) {
    std::cerr << "nuko play: " << window->error() << "\n";
    return 1;
  }
  if (!r.ok) {
    std::cerr << "nuko play: the monkey child broke the app " << r.failure;
    std::cout << r.script;
    return 1;
  }
  std::cout << "monkey: every rule held\n";
  return 0;
}

int play(PlayOptions o) {
  // The window first: in the headless build this process becomes the window
  // build's, before it has made anything to clean up.
  std::unique_ptr<HostWindow> window;
  if (o.window) {
    int status = 0;
    window = openWindow("play", o.windowOptions, o.host, status);
    if (!window) return status;
  }
  std::optional<TemporaryDataFolder> temporary;
  if (o.host.dataDir.empty()) {
    temporary.emplace();
    if (temporary->path.empty()) {
      std::cerr << "nuko play: cannot make a temporary data folder\n";
      return 2;
    }
    o.host.dataDir = temporary->path.string();
  }
  if (o.monkey) return playMonkey(o, window.get());
  std::unique_ptr<Runtime> runtime = startHost(o.host);
  if (!runtime) return 2;
  Runtime& rt = *runtime;
  if (!storiesExist(rt, o.stories)) return 2;
  if (o.bedtimeStories >= 0 || o.bedtimeMinutes >= 0) {
    Bedtime::GetInstance().setRunLimits(o.bedtimeStories, o.bedtimeMinutes);
  }
  PlayLog log(std::cout);
  rt.trace().addListener([&log](const nlohmann::ordered_json& r) { log.onRecord(r); });
  AutoChild* child = nullptr;
  if (o.host.input.empty()) {
    AutoChildPlan plan;
    plan.stories = o.stories.empty() ? std::vector<int>{2, 3, 4, 6, 7} : o.stories;
    plan.voice = o.voice;
    child = &rt.system<AutoChild>();
    child->start(plan, log);
  }
  const auto wallStart = std::chrono::steady_clock::now();
  if (window) window->attach(rt);
  if (!rt.openScene(0)) return 1;
  size_t errorsSeen = 0;
  while (!rt.quitRequested() && rt.clock().unscaledTime() < o.maxSeconds) {
    if (window) {
      if (!window->step()) break;
    } else {
      rt.runFrame();
    }
    if (o.realtime && !window) {
      auto due = wallStart + std::chrono::duration<double>(rt.clock().unscaledTime());
      std::this_thread::sleep_until(due);
    }
    if (child && child->failed()) break;
    errorsSeen = rt.log().count(LogLevel::Error);
  }
  if (rt.quitRequested()) rt.trace().emit("app end");
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const PlayTally& t = log.tally();
  std::cout << fmt::format(
      "played {} stor{}, {} frames shown, {} choices, {} clips heard, {:.1f} s of app time in "
      "{:.2f} s ({:.0f}x real time){}\n",
      t.storiesPlayed, t.storiesPlayed == 1 ? "y" : "ies", t.framesShown, t.choicesTaken,
      t.clipsHeard, rt.clock().unscaledTime(), wall,
      rt.clock().unscaledTime() / std::max(wall, 1e-9),
      errorsSeen ? fmt::format(", {} error(s) in the log", errorsSeen) : "");
  if (window && !window->error().empty()) {
    std::cerr << "nuko play: " << window->error() << "\n";
    return 1;
  }
  if (child && child->failed()) {
    std::cerr << "nuko play: " << child->failure() << "\n";
    return 1;
  }
  if (!rt.quitRequested()) {
    std::cerr << fmt::format("nuko play: the app did not end within {} s\n", o.maxSeconds);
    return 1;
  }
  return 0;
}

}  // namespace

HostCommand playCommand() {
  return {
      "play", "Play the app headless: an automatic child taps, listens and chooses",
      [](CLI::App& cmd) {
        auto o = std::make_shared<PlayOptions>();
        addHostOptions(cmd, o->host, true);
        cmd.add_option("--story", o->stories,
                       "Build index of a story to play (repeatable); "
                       "default: each demo story in turn")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                    return "expected a whole number, the build index of a story: " + text;
                  return {};
                },
                "INDEX"))
            ->check(CLI::Range(2, 1000));
        cmd.add_option("--voice", o->voice, "Narrator's voice: on or off (default: as saved)")
            ->check(CLI::IsMember({"on", "off"}));
        cmd.add_option("--bedtime-stories", o->bedtimeStories,
                       "Bedtime for this run: the evening ends after N finished stories (0: no "
                       "limit)")
            ->check(CLI::Range(0, 3));
        cmd.add_option("--bedtime-minutes", o->bedtimeMinutes,
                       "Bedtime for this run: the evening ends after M minutes (0: no limit)")
            ->check(CLI::IsMember({0, 10, 20, 30}));
        cmd.add_flag("--realtime", o->realtime, "Pace the frames to the wall clock, for watching");
        cmd.add_option("--max-seconds", o->maxSeconds, "Give up after this much app time")
            ->check(CLI::PositiveNumber);
        cmd.add_flag("--monkey", o->monkey,
                     "A random child (seeded by --seed) taps anything it can see, checked "
                     "every frame; prints an input script that reproduces a failure");
        cmd.add_option("--seconds", o->seconds, "With --monkey: app time to play (default 3600)")
            ->check(CLI::PositiveNumber);
        cmd.add_flag("--window", o->window,
                     "Show it in a window, in real time, for a person to watch");
        addWindowOptions(cmd, o->windowOptions, o->host);
        return [o] { return play(*o); };
      }};
}

}  // namespace nuko
