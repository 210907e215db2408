// A backdrop's first frame in a 1920x1080 window on SDL's software renderer:
// decoded straight into its copy at the window's size, row by row, against
// decoded whole and then scaled by the renderer (what a picture whose size
// moves still takes). `held_MB`: the pixels held at the end.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scene/ResourceStore.h"
#include "window/PictureCache.h"

namespace nuko::bench {
namespace {

void FirstFrameOfABackdrop(benchmark::State& state, bool fromFile) {
  const std::filesystem::path content = NUKO_CONTENT_DIR;
  if (!std::filesystem::exists(content / "pictures/bg_night.png")) {
    state.SkipWithError("content not built");
    return;
  }
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window);
  ResourceStore store(content);
  Log log;
  // The backdrop of 1536x1536 covering the window: its middle rows, scaled up.
  const SDL_Rect band{0, 336, 1536, 864};
  double held = 0;
  for (auto _ : state) {
    PictureCache cache(*renderer, store, log);
    const CachedTexture& t = cache.picture("pictures/bg_night.png");
    if (fromFile) {
      benchmark::DoNotOptimize(cache.scaled(t, band, 1920, 1080));
    } else {
      cache.whole(t);
      SDL_RenderCopy(renderer, t.texture, &band, nullptr);
      SDL_RenderFlush(renderer);
    }
    held = static_cast<double>(cache.heldPixels()) * 4 / (1 << 20);
  }
  state.counters["held_MB"] = held;
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(window);
}
BENCHMARK_CAPTURE(FirstFrameOfABackdrop, DecodedToTheWindowsSize, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstFrameOfABackdrop, DecodedWholeThenScaled, false)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuko::bench
