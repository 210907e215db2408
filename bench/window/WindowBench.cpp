// The window front end: drawing the main screen with the dreams panel open
// and a story frame (the pixel path the window picks, under the test
// command's virtual display), against the 40 ms frame budget and the
// story's 8 ms goal on a landscape tablet; and the peak memory of `nuko open`.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/session/HostSession.h"
#include "platform/input/InputSystem.h"
#include "window/WindowFrontEnd.h"

namespace nuko::bench {
namespace {

constexpr double kBudgetMs = 40;
// Peak memory of `nuko open`, on the main screen and while a story plays.
constexpr double kPeakGoalMB = 80;
// A story frame on a landscape tablet (1280x800) draws and presents in this.
constexpr double kStoryGoalMs = 8;

// What is on screen while the frames are timed.
enum class Screen { MainWithDreams, StoryFrame };

void DrawScreen(benchmark::State& state, Screen screen) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under a virtual one (xvfb-run)");
    return;
  }
  // The pixel path is the window's own choice: on a machine without a GPU
  // (the virtual display), SDL's software renderer into the framebuffer.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  WindowOptions wo;
  wo.width = static_cast<int>(state.range(0));
  wo.height = static_cast<int>(state.range(1));
  wo.unpaced = true;
  std::string error;
  auto window = WindowFrontEnd::open(wo, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto dataDir = std::filesystem::temp_directory_path() / "nuko-bench-window";
  std::filesystem::remove_all(dataDir);
  HostOptions o;
  o.content = NUKO_CONTENT_DIR;
  o.dataDir = dataDir.string();
  o.language = "English";
  o.quiet = true;
  std::unique_ptr<Runtime> rt = startHost(o);
  window->attach(*rt);
  rt->openScene(0);
  rt->runFor(3);
  if (SceneNode* nuko = rt->find("Main/Nuko")) rt->system<InputSystem>().tap(*nuko);
  rt->runFor(4);  // lies down, the panel fades in
  if (screen == Screen::StoryFrame) {
    if (SceneNode* story = rt->find("Main/Dreams/Clouds/Story2")) {
      rt->system<InputSystem>().tap(*story);
    }
    rt->runFor(6);  // loads, the first frame grows and plays its video
    if (!rt->find("Story/StoryRoot/Strip/F0")) {
      state.SkipWithError("the story did not open");
      return;
    }
  }
  window->draw();  // loads the pictures and texts once
  // Drawing (flushed, so the software renderer has really set the pixels)
  // and presenting (handing them to the X server) are timed apart.
  using Clock = std::chrono::steady_clock;
  Clock::duration drawing{}, presenting{};
  const auto start = Clock::now();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    window->draw();
    SDL_RenderFlush(&window->renderer());
    const auto t1 = Clock::now();
    SDL_RenderPresent(&window->renderer());
    drawing += t1 - t0;
    presenting += Clock::now() - t1;
  }
  const double frames =
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  auto perFrame = [frames](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / frames;
  };
  const double ms = perFrame(Clock::now() - start);
  state.counters["ms_per_frame"] = ms;
  state.counters["draw_ms"] = perFrame(drawing);
  state.counters["present_ms"] = perFrame(presenting);
  state.counters["budget_ratio"] = ms / kBudgetMs;
  if (screen == Screen::StoryFrame) state.counters["story_goal_ratio"] = ms / kStoryGoalMs;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(&window->renderer(), &info) == 0 && info.name) state.SetLabel(info.name);
  rt.reset();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK_CAPTURE(DrawScreen, MainScreenWithDreamsOpen, Screen::MainWithDreams)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(DrawScreen, StoryFrame, Screen::StoryFrame)
    ->Args({1280, 800})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs `nuko open` unpaced to an end time and reads its peak resident size.
double peakMegabytesOfOpen(const std::string& script, double seconds, const std::string& shape) {
  auto dir = std::filesystem::temp_directory_path() / "nuko-bench-open";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "input.txt") << script;
  const std::string cmd = "SDL_AUDIODRIVER=dummy exec " + std::string(NUKO_BINARY) +
                          " open --quiet --unpaced --content " + NUKO_CONTENT_DIR + " --data-dir " +
                          (dir / "data").string() + " --input " + (dir / "input.txt").string() +
                          " --screen " + shape + " --seconds " + std::to_string(seconds) +
                          " >/dev/null 2>&1";
  pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  std::filesystem::remove_all(dir);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss / 1024.0 : -1;
}

void PeakMemoryOfOpen(benchmark::State& state, const std::string& script, double seconds,
                      const std::string& shape) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under a virtual one (xvfb-run)");
    return;
  }
  double peak = 0;
  for (auto _ : state) peak = std::max(peak, peakMegabytesOfOpen(script, seconds, shape));
  if (peak < 0) state.SkipWithError("nuko open failed");
  state.counters["peak_MB"] = peak;
  state.counters["goal_ratio"] = peak / kPeakGoalMB;
}
BENCHMARK_CAPTURE(PeakMemoryOfOpen, MainScreenWithDreams, std::string("3 tap Main/Nuko\n"), 8.0,
                  std::string("540x960"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
const std::string kStoryScript = "3 tap Main/Nuko\n8 tap Main/Dreams/Clouds/Story2\n";
BENCHMARK_CAPTURE(PeakMemoryOfOpen, Story2Upright, kStoryScript, 20.0, std::string("540x960"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PeakMemoryOfOpen, Story2Tablet, kStoryScript, 20.0, std::string("1280x800"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PeakMemoryOfOpen, Story2Desktop, kStoryScript, 20.0, std::string("1920x1080"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace nuko::bench
