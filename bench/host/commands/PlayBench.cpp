// Playing all three demo stories headless, as `nuko play` does: app time
// against wall time, and the process's peak memory. Then one story in one
// language, with the files it opens.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "OpenCounter.h"
#include "host/children/AutoChild.h"
#include "host/session/HostSession.h"
#include "host/session/PlayLog.h"

namespace nuko::bench {
namespace {

bool contentBuilt(benchmark::State& state) {
  if (std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) / "voice/es/s2_f0.wav")) {
    return true;
  }
  state.SkipWithError("run tools/build-content.py first");
  return false;
}

// Plays the stories from the start of the app to its end; adds the app time
// and the wall time taken.
bool play(const std::vector<int>& stories, const std::string& language, double& appSeconds,
          double& wallSeconds) {
  auto dataDir = std::filesystem::temp_directory_path() / "nuko-bench-play";
  std::filesystem::remove_all(dataDir);
  HostOptions o;
  o.content = NUKO_CONTENT_DIR;
  o.dataDir = dataDir.string();
  o.language = language;
  o.quiet = true;
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<Runtime> rt = startHost(o);
  std::ostringstream sink;
  PlayLog log(sink);
  rt->trace().addListener([&log](const nlohmann::ordered_json& r) { log.onRecord(r); });
  AutoChildPlan plan;
  plan.stories = stories;
  rt->system<AutoChild>().start(plan, log);
  rt->openScene(0);
  while (!rt->quitRequested() && rt->clock().unscaledTime() < 3600 &&
         !rt->system<AutoChild>().failed()) {
    rt->runFrame();
  }
  wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  appSeconds += rt->clock().unscaledTime();
  bool ended = rt->quitRequested();
  rt.reset();
  std::filesystem::remove_all(dataDir);
  return ended;
}

void PlayAllThreeStories(benchmark::State& state) {
  if (!contentBuilt(state)) return;
  double appSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    if (!play({2, 3, 4}, "English", appSeconds, wallSeconds)) {
      state.SkipWithError("the app did not end");
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["app_s_per_wall_s"] = appSeconds / std::max(wallSeconds, 1e-9);
  state.counters["app_seconds"] = appSeconds / static_cast<double>(state.iterations());
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(PlayAllThreeStories)->Unit(benchmark::kMillisecond)->Iterations(3);

// From launch to the end of the app, one story in Spanish.
void PlayOneStoryInOneLanguage(benchmark::State& state) {
  if (!contentBuilt(state)) return;
  double appSeconds = 0;
  double wallSeconds = 0;
  const int64_t opensBefore = opensCounted();
  countOpens(true);
  for (auto _ : state) {
    if (!play({2}, "Spanish", appSeconds, wallSeconds)) state.SkipWithError("the app did not end");
  }
  countOpens(false);
  const auto runs = static_cast<double>(state.iterations());
  state.counters["files_opened"] = static_cast<double>(opensCounted() - opensBefore) / runs;
  state.counters["app_s_per_wall_s"] = appSeconds / std::max(wallSeconds, 1e-9);
}
BENCHMARK(PlayOneStoryInOneLanguage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace nuko::bench
