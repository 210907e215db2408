// The whole walk of the demo (every path of every story, eleven languages,
// voice on and off) on one thread and on one thread per core: wall time and
// the speed-up per core, and the share of its CPU time spent in the kernel.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "host/walk/StoryWalk.h"

namespace nuko::bench {
namespace {

std::vector<WalkRun> allRuns(const WalkContent& content) {
  std::vector<WalkRun> runs;
  for (const WalkStory& story : content.stories) {
    for (const StoryPath& path : story.paths) {
      for (const std::string& lang : content.languages) {
        for (bool voice : {true, false})
          runs.push_back({&story, &path, lang, voice, &content.english});
      }
    }
  }
  return runs;
}

void WholeDemoWalk(benchmark::State& state) {
  if (!std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) /
                               "voice/fr/iface_welcome.wav")) {
    state.SkipWithError("run tools/build-content.py first");
    return;
  }
  std::string error;
  std::optional<WalkContent> content = findStoryPaths(NUKO_CONTENT_DIR, error);
  if (!content) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::vector<WalkRun> runs = allRuns(*content);
  const unsigned threads = static_cast<unsigned>(state.range(0));
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned used = threads ? threads : cores;
  double wall = 0;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto results = walkAll(NUKO_CONTENT_DIR, runs, used, 1, nullptr);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(results.data());
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  const double user = seconds(after.ru_utime) - seconds(before.ru_utime);
  const double kernel = seconds(after.ru_stime) - seconds(before.ru_stime);
  const double perWalk = wall / static_cast<double>(state.iterations());
  // The share of the walk's CPU time spent in the kernel.
  state.counters["kernel_cpu_share"] = kernel / std::max(user + kernel, 1e-9);
  state.counters["paths"] = static_cast<double>(runs.size());
  state.counters["threads"] = used;
  state.counters["wall_s"] = perWalk;
  state.counters["paths_per_s"] = static_cast<double>(runs.size()) / perWalk;
}
// 1: one core; 0: one thread per core. Speed-up per core = the ratio of the
// two wall times divided by the number of cores.
BENCHMARK(WholeDemoWalk)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace nuko::bench
