// Playing all three demo stories headless, as `nuko play` does: app time
// against wall time, and the process's peak memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "host/AutoChild.h"
#include "host/HostSession.h"
#include "host/PlayLog.h"

namespace nuko::bench {
namespace {

void PlayAllThreeStories(benchmark::State& state) {
  // One Spanish clip stands in for the whole built voice set; if it is absent, the benchmark is
  // skipped before anything is started.
  if (!std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) / "voice/es/s2_f0.wav")) {
    state.SkipWithError("run tools/build-content.py first");
    return;
  }
  auto dataDir = std::filesystem::temp_directory_path() / "nuko-bench-play";
  double appSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    // Each iteration starts with no saved data, so one play-through cannot change the next.
    std::filesystem::remove_all(dataDir);
    HostOptions o;
    o.content = NUKO_CONTENT_DIR;
    o.dataDir = dataDir.string();
    o.language = "English";
    o.quiet = true;
    std::unique_ptr<Runtime> rt = startHost(o);
    std::ostringstream sink;
    PlayLog log(sink);
    rt->trace().addListener([&log](const nlohmann::ordered_json& r) { log.onRecord(r); });
    AutoChildPlan plan;
    plan.stories = {2, 3, 4};
    rt->system<AutoChild>().start(plan, log);
    // The host is built and the plan handed over before this clock starts, so wallSeconds covers
    // opening the scene and running frames, not startup.
    auto start = std::chrono::steady_clock::now();
    rt->openScene(0);
    // The loop ends on a quit, on a failed child or at 3600 s of app time; only the quit counts as
    // success below.
    while (!rt->quitRequested() && rt->clock().unscaledTime() < 3600 &&
           !rt->system<AutoChild>().failed()) {
      rt->runFrame();
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    appSeconds += rt->clock().unscaledTime();
    if (!rt->quitRequested()) state.SkipWithError("the app did not end");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["app_s_per_wall_s"] = appSeconds / std::max(wallSeconds, 1e-9);
  state.counters["app_seconds"] = appSeconds / static_cast<double>(state.iterations());
  // On Linux ru_maxrss is in kilobytes, hence 1024. It is the peak of the whole process, so
  // benchmarks run earlier in the same binary can raise it.
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(PlayAllThreeStories)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace nuko::bench
