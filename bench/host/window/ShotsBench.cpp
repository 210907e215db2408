// The whole `nuko shots` run over the demo (every screen of every route, in
// eleven languages and the five usual window shapes, each screen drawn,
// checked and saved as a PNG) on one thread and on one thread per core.

#if NUKO_WINDOW

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "host/window/ShotsRun.h"
#include "support/TestContent.h"

namespace nuko::bench {
namespace {

void WholeDemoShots(benchmark::State& state) {
  std::string error;
  std::vector<std::string> languages;
  auto routes = findShotRoutes(NUKO_CONTENT_DIR, {}, languages, error);
  if (!routes) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<ShotJob> jobs;
  for (const std::string& lang : languages) {
    for (const ShotShape& shape : usualShotShapes()) {
      for (const ShotRoute& route : *routes) jobs.push_back({&route, lang, shape});
    }
  }
  const unsigned threads = static_cast<unsigned>(state.range(0));
  const unsigned used = threads ? threads : std::max(1u, std::thread::hardware_concurrency());
  double wall = 0;
  size_t screens = 0;
  for (auto _ : state) {
    test::TempDir out;
    const auto start = std::chrono::steady_clock::now();
    auto results = shootAll(NUKO_CONTENT_DIR, jobs, out.path(), used, nullptr);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    screens = 0;
    for (const ShotJobResult& r : results) screens += r.screens.size();
  }
  const double perRun = wall / static_cast<double>(state.iterations());
  state.counters["screens"] = static_cast<double>(screens);
  state.counters["threads"] = used;
  state.counters["wall_s"] = perRun;
  state.counters["screens_per_s"] = static_cast<double>(screens) / perRun;
}
// 1: one core; 0: one thread per core. Goal: under 60 s on all cores.
BENCHMARK(WholeDemoShots)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace nuko::bench

#endif
