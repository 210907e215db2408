// Pictures scaled row by row as they are decoded look as SDL's software
// renderer scales them when it draws: the same pixels, to a step of rounding,
// whatever the part and the size.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "support/PixelDifference.h"
#include "window/LinearScaler.h"

namespace nuko::test {
namespace {

// The part of `pixels` scaled by the software renderer, linear filtering,
// pixels written as they are.
std::vector<uint32_t> scaledBySdl(const std::vector<uint32_t>& pixels, int w, int h,
                                  const SDL_Rect& part, int width, int height) {
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer, t, &part, nullptr);
  SDL_RenderFlush(renderer);
  std::vector<uint32_t> out;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
    out.insert(out.end(), row, row + width);
  }
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return out;
}

std::vector<uint32_t> scaledByRows(const std::vector<uint32_t>& pixels, int w, const SDL_Rect& part,
                                   int width, int height) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xdeadbeef);
  LinearScaler scaler(part.x, part.y, part.w, part.h, width, height, out.data(),
                      static_cast<size_t>(width) * 4);
  for (int y = 0; y < scaler.rowsWanted(); ++y)
    scaler.feed(pixels.data() + static_cast<size_t>(y) * w);
  EXPECT_TRUE(scaler.done());
  return out;
}

TEST(LinearScalerTest, ScalesAsTheSoftwareRendererDoes) {
  struct Case {
    const char* what;
    int w, h;
    SDL_Rect part;
    int width, height;
  };
  const std::vector<Case> cases = {
      {"up, whole", 64, 48, {0, 0, 64, 48}, 150, 113},
      {"down, whole", 200, 120, {0, 0, 200, 120}, 57, 31},
      {"down by more than two", 300, 300, {0, 0, 300, 300}, 40, 90},
      {"a middle band, up (a backdrop filling a wide window)", 96, 96, {0, 30, 96, 40}, 250, 104},
      {"a corner part, stretched", 80, 60, {50, 40, 30, 20}, 33, 77},
      {"one column and one row", 16, 16, {7, 3, 1, 1}, 9, 5},
      {"to one pixel", 40, 40, {0, 0, 40, 40}, 1, 1},
      {"the same size", 30, 20, {0, 0, 30, 20}, 30, 20},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gradients show where each scaled pixel samples the picture; noise
    // with every alpha shows how the neighbours are weighed, which SDL
    // rounds more coarsely.
    std::vector<uint32_t> smooth(static_cast<size_t>(c.w) * c.h), noisy(smooth.size());
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const size_t i = static_cast<size_t>(y) * c.w + x;
        smooth[i] = 0x80000040u | ((x * 255 / c.w) << 16) | ((y * 255 / c.h) << 8);
        noisy[i] = static_cast<uint32_t>(random());
      }
    }
    for (const auto& [pixels, within] : {std::pair{&smooth, 1}, std::pair{&noisy, 6}}) {
      const auto bySdl = scaledBySdl(*pixels, c.w, c.h, c.part, c.width, c.height);
      const auto byRows = scaledByRows(*pixels, c.w, c.part, c.width, c.height);
      EXPECT_LE(largestDifference(bySdl, byRows), within)
          << (pixels == &smooth ? "smooth" : "noisy");
    }
  }
}

}  // namespace
}  // namespace nuko::test
