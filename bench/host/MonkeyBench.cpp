// Ten hours of app time of `nuko play --monkey` on the demo content: wall
// time, and the resident set after one minute and at the end (it should grow
// by less than 5 %).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "host/HostSession.h"
#include "host/MonkeyChild.h"

namespace nuko::bench {
namespace {

void MonkeyTenHours(benchmark::State& state) {
  auto dataDir = std::filesystem::temp_directory_path() / "nuko-bench-monkey";
  MonkeyResult r;
  double wallSeconds = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dataDir);
    HostOptions o;
    o.content = NUKO_CONTENT_DIR;
    o.dataDir = dataDir.string();
    o.language = "English";
    o.quiet = true;
    MonkeyOptions mo;
    mo.seed = 1;
    mo.seconds = 10 * 3600;
    auto start = std::chrono::steady_clock::now();
    r = runMonkey([&o] { return startHost(o); }, mo);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!r.ok) state.SkipWithError(r.failure.c_str());
  }
  state.counters["wall_s"] = wallSeconds / static_cast<double>(state.iterations());
  state.counters["app_s"] = r.seconds;
  state.counters["rss_1min_MB"] = static_cast<double>(r.residentAtMinute) / 1048576.0;
  state.counters["rss_end_MB"] = static_cast<double>(r.residentAtEnd) / 1048576.0;
  state.counters["rss_growth_pct"] = r.residentAtMinute
                                         ? 100.0 * (static_cast<double>(r.residentAtEnd) /
                                                        static_cast<double>(r.residentAtMinute) -
                                                    1.0)
                                         : 0.0;
  state.counters["launches"] = r.launches;
  state.counters["actions"] = static_cast<double>(r.actions);
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(MonkeyTenHours)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace nuko::bench
