// The demo's three stories compiled from their scripts and translation
// files, as `nuko story build --check` and `nuko open --watch` do on every
// save: the read and compile of all three, nothing written.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "script/StoryBuild.h"

namespace nuko::bench {
namespace {

void CompileDemoStories(benchmark::State& state) {
  const std::filesystem::path content = NUKO_CONTENT_DIR;
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(content / "stories")) {
    if (entry.path().extension() == ".story") scripts.push_back(entry.path());
  }
  std::sort(scripts.begin(), scripts.end());
  for (auto _ : state) {
    std::vector<ScriptError> errors;
    std::vector<StoryBuild> builds = compileStoryFiles(scripts, content, errors);
    if (!errors.empty()) state.SkipWithError(errors.front().text().c_str());
    benchmark::DoNotOptimize(builds);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scripts.size()));
}
BENCHMARK(CompileDemoStories)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuko::bench
