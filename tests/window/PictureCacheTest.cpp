// The window's pictures on SDL's software renderer, decoded straight into
// their textures: colours come out as the file holds them, not multiplied by
// alpha (a faint pixel keeps its colour), and a picture that cannot be read
// logs one error and shows nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/ResourceStore.h"
#include "support/PngBytes.h"
#include "support/TestContent.h"
#include "window/PictureCache.h"

namespace nuko::test {
namespace {

// A software renderer drawing into a surface in memory: no display needed.
class PictureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    cache_ = std::make_unique<PictureCache>(*renderer_, store_, log_);
  }
  void TearDown() override {
    cache_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  // The picture's pixels (0xAARRGGBB) copied as they are, unblended, onto
  // the top left of the surface.
  std::vector<uint32_t> copied(const CachedTexture& t) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect to{0, 0, t.width, t.height};
    SDL_RenderCopy(renderer_, t.texture, nullptr, &to);
    SDL_RenderFlush(renderer_);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < t.height; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                            static_cast<ptrdiff_t>(y) * surface_->pitch);
      pixels.insert(pixels.end(), row, row + t.width);
    }
    return pixels;
  }

  TempDir content_;
  ResourceStore store_{content_.path()};
  Log log_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<PictureCache> cache_;
};

// Rows of one filter byte (none) and the channels as given.
std::string rows(const std::vector<std::vector<uint8_t>>& lines) {
  std::string raw;
  for (const auto& line : lines) {
    raw += '\0';
    raw.append(line.begin(), line.end());
  }
  return raw;
}

TEST_F(PictureCacheTest, EachKindOfPictureGivesItsColoursStraight) {
  struct Case {
    const char* what;
    uint8_t colourType;
    std::vector<std::vector<uint8_t>> lines;  // 2 pixels a row
    std::vector<uint32_t> argb;
  };
  const std::vector<Case> cases = {
      {"colours and alpha, faint ones too",
       6,
       {{200, 100, 50, 255, 200, 100, 50, 128}, {10, 220, 30, 1, 0, 0, 0, 0}},
       {0xffc86432u, 0x80c86432u, 0x010adc1eu, 0x00000000u}},
      {"colours without alpha", 2, {{1, 2, 3, 250, 128, 0}}, {0xff010203u, 0xfffa8000u}},
      {"greys", 0, {{0, 77}, {255, 128}}, {0xff000000u, 0xff4d4d4du, 0xffffffffu, 0xff808080u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("pictures/") + c.what + ".png";
    content_.write(name,
                   pngFile(2, static_cast<uint32_t>(c.lines.size()), c.colourType, rows(c.lines)));
    const CachedTexture& t = cache_->picture(name);
    ASSERT_NE(t.texture, nullptr) << (log_.entries().empty() ? "" : log_.entries().back().text);
    EXPECT_EQ(t.width, 2);
    EXPECT_EQ(t.height, static_cast<int>(c.lines.size()));
    EXPECT_EQ(copied(t), c.argb);
  }
  EXPECT_EQ(log_.count(LogLevel::Error), 0u);
}

TEST_F(PictureCacheTest, OnlyTheRowsWhoseEveryPixelIsOpaqueCountAsOpaque) {
  const std::vector<uint8_t> opaque = {9, 9, 9, 255, 9, 9, 9, 255};
  const std::vector<uint8_t> seeThrough = {9, 9, 9, 255, 9, 9, 9, 254};
  content_.write("pictures/rows.png",
                 pngFile(2, 5, 6, rows({seeThrough, opaque, opaque, seeThrough, opaque})));
  const CachedTexture& t = cache_->picture("pictures/rows.png");
  ASSERT_NE(t.texture, nullptr);
  EXPECT_EQ(t.opaqueFrom, 1);
  EXPECT_EQ(t.opaqueTo, 3);
  EXPECT_FALSE(t.opaque());
}

TEST_F(PictureCacheTest, APictureThatCannotBeReadLogsOneErrorAndShowsNothing) {
  const std::string fine = pngFile(4, 4, 0, std::string(4 * 5, '\0'));
  std::string badChecksum = fine;
  badChecksum[badChecksum.find("IDAT") + 6] ^= 0x55;
  struct Case {
    const char* what;
    std::string bytes;  // none: no file at all
    bool present = true;
  };
  const std::vector<Case> cases = {
      {"no file", "", false},
      {"not a PNG", "these are words, not pixels"},
      {"cut off in its picture data", pngFile(4, 4, 0, std::string(2 * 5, '\0'))},
      {"picture data that fails its checksum", badChecksum},
      {"more pixels than a picture may have", pngFile(5000, 5000, 0, std::string(5001, '\0'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    const std::string name = std::string("pictures/") + c.what + ".png";
    if (c.present) content_.write(name, c.bytes);
    for (int asked = 0; asked < 2; ++asked) {
      EXPECT_EQ(cache_->picture(name).texture, nullptr);
      cache_->endFrame();
    }
    EXPECT_EQ(log_.count(LogLevel::Error), 1u);
    EXPECT_EQ(log_.countContaining(name), 1u);
  }
}

}  // namespace
}  // namespace nuko::test
