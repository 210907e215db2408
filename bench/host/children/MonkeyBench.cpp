// Ten hours of app time of `nuko play --monkey` on the demo content: wall
// time, and the resident set after one minute, after ten (once every story
// has been loaded at least once) and at the end; from then on it should grow
// by less than 5 %.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "host/session/HostSession.h"
#include "host/children/MonkeyChild.h"

namespace nuko::bench {
namespace {

void MonkeyTenHours(benchmark::State& state) {
  auto dataDir = std::filesystem::temp_directory_path() / "nuko-bench-monkey";
  MonkeyResult r;
  size_t at10Minutes = 0;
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
    mo.onMinute = [&at10Minutes](double seconds, size_t resident) {
      if (seconds >= 600 && at10Minutes == 0) at10Minutes = resident;
    };
    auto start = std::chrono::steady_clock::now();
    r = runMonkey([&o] { return startHost(o); }, mo);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!r.ok) state.SkipWithError(r.failure.c_str());
  }
  state.counters["wall_s"] = wallSeconds / static_cast<double>(state.iterations());
  state.counters["app_s"] = r.seconds;
  state.counters["rss_1min_MB"] = static_cast<double>(r.residentAtMinute) / 1048576.0;
  state.counters["rss_10min_MB"] = static_cast<double>(at10Minutes) / 1048576.0;
  state.counters["rss_end_MB"] = static_cast<double>(r.residentAtEnd) / 1048576.0;
  auto growth = [&](size_t from) {
    return from ? 100.0 * (static_cast<double>(r.residentAtEnd) / static_cast<double>(from) - 1.0)
                : 0.0;
  };
  state.counters["rss_growth_from_1min_pct"] = growth(r.residentAtMinute);
  state.counters["rss_growth_from_10min_pct"] = growth(at10Minutes);
  state.counters["launches"] = r.launches;
  state.counters["actions"] = static_cast<double>(r.actions);
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(MonkeyTenHours)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace nuko::bench
