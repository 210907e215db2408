// Loading the demo's narration banks (every voice line of the interface,
// the bedtime and the three stories, in all eleven languages) into a fresh
// content store, as a run does before its first line is heard, and hearing
// one line of each bank in the language in use.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "audio/TrSoundsData.h"
#include "platform/scene/ResourceStore.h"

namespace nuko::bench {
namespace {

void LoadNarrationBanks(benchmark::State& state) {
  const std::filesystem::path content = NUKO_CONTENT_DIR;
  if (!std::filesystem::exists(content / "voice/clips.json")) {
    state.SkipWithError("run tools/build-content.py first");
    return;
  }
  const char* banks[] = {"data/ui_voices", "data/bedtime_voices", "data/story2_voices",
                         "data/story3_voices", "data/story4_voices"};
  const char* lines[] = {"prompt_next", "bedtime_good_night", "s2_f0", "s3_f0", "s4_f0"};
  size_t heard = 0;
  for (auto _ : state) {
    ResourceStore store(content);
    std::string error;
    for (size_t i = 0; i < std::size(banks); ++i) {
      auto bank = store.load<TrSoundsData>(banks[i], error);
      if (!bank) {
        state.SkipWithError(error.c_str());
        return;
      }
      heard += bank->getAudioClip(lines[i], "en") != nullptr;
    }
  }
  state.counters["lines_heard"] =
      static_cast<double>(heard) / static_cast<double>(state.iterations());
}
BENCHMARK(LoadNarrationBanks)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuko::bench
