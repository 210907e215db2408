// One content access (the confinement check a loader makes before opening a
// file) in a loop, against a plain stat of the same file; and a whole read.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/scene/ResourceStore.h"

namespace nuko::bench {
namespace {

constexpr const char* kName = "voice/clips.json";

bool contentThere(benchmark::State& state) {
  if (std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) / kName)) return true;
  state.SkipWithError("run tools/build-content.py first");
  return false;
}

void PlainStat(benchmark::State& state) {
  if (!contentThere(state)) return;
  const std::string path = std::string(NUKO_CONTENT_DIR) + "/" + kName;
  struct stat st {};
  for (auto _ : state) {
    benchmark::DoNotOptimize(::stat(path.c_str(), &st));
  }
}
BENCHMARK(PlainStat);

// resolve(): what every loader asks before it opens a content file.
void ContentResolve(benchmark::State& state) {
  if (!contentThere(state)) return;
  ResourceStore store(NUKO_CONTENT_DIR);
  std::string error;
  for (auto _ : state) {
    auto p = store.resolve(kName, error);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(ContentResolve);

// exists(): the question asked before an optional file is loaded.
void ContentExists(benchmark::State& state) {
  if (!contentThere(state)) return;
  ResourceStore store(NUKO_CONTENT_DIR);
  for (auto _ : state) benchmark::DoNotOptimize(store.exists(kName));
}
BENCHMARK(ContentExists);

// A small file read whole through the store.
void ContentReadText(benchmark::State& state) {
  if (!contentThere(state)) return;
  ResourceStore store(NUKO_CONTENT_DIR);
  std::string error;
  for (auto _ : state) {
    auto text = store.readText("manifest.json", error);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(ContentReadText);

}  // namespace
}  // namespace nuko::bench
