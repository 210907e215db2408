// A rendered frame of story 2 while its first frame's narration plays, with
// read-along on (the lit word follows the clip) and off: the difference is
// what moving the highlight costs a frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Bedtime.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/scene/Runtime.h"
#include "story/FrameDefinition.h"

namespace nuko::bench {
namespace {

void FrameWhileNarrating(benchmark::State& state) {
  if (!std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) /
                               "voice/en/s2_f0.words.json")) {
    state.SkipWithError("run tools/build-content.py first");
    return;
  }
  auto dataDir = std::filesystem::temp_directory_path() / "nuko-bench-readalong";
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  RuntimeOptions o;
  o.contentDir = NUKO_CONTENT_DIR;
  o.device.dataDir = dataDir;
  o.device.language = DeviceLanguage::English;
  Runtime rt(o);
  rt.openScene(0);
  rt.runFor(3);
  Bedtime::GetInstance().settings.readAlong = state.range(0) != 0;
  rt.openScene(2);
  rt.runFor(1.2);
  FrameDefinition* frame = rt.find("Story/StoryRoot/Strip/F0")->getComponent<FrameDefinition>();
  // The video (4 s) has ended by then, so a press plays the frame again,
  // narration included; the clip is longer than that.
  constexpr int kFramesPerReplay = 110;
  int frames = 0;
  for (auto _ : state) {
    rt.runFrame();
    if (++frames % kFramesPerReplay == 0) {
      state.PauseTiming();
      frame->FramePressed();
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(FrameWhileNarrating)->ArgName("readAlong")->Arg(0)->Arg(1);

}  // namespace
}  // namespace nuko::bench
