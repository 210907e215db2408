// The window's pictures on SDL's software renderer, decoded straight into
// their textures: colours come out as the file holds them, not multiplied by
// alpha (a faint pixel keeps its colour), and a picture that cannot be read
// logs one error and shows nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/ResourceStore.h"
#include "support/PixelDifference.h"
#include "support/PngBytes.h"
#include "support/TestContent.h"
#include "window/PictureCache.h"

namespace nuko::test {
namespace {

// A software renderer drawing into a surface in memory: no display needed.
class PictureCacheTest : public testing::Test {
 protected:
  void SetUp() override { useWindow(8, 8); }
  void TearDown() override { useWindow(0, 0); }

  // A window of `w` x `h` pixels (none for 0), with a cache of its own.
  void useWindow(int w, int h) {
    cache_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
    if (w == 0) return;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    cache_ = std::make_unique<PictureCache>(*renderer_, store_, log_);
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

// A large RGBA picture of smooth colours, as a backdrop is.
std::string largePicture(int rowsGiven = 1024) {
  std::string raw;
  for (int y = 0; y < rowsGiven; ++y) {
    raw += '\0';
    for (int x = 0; x < 1024; ++x) {
      raw += static_cast<char>(x / 4);
      raw += static_cast<char>(y / 4);
      raw += static_cast<char>((x + y) / 8);
      raw += static_cast<char>(255 - y / 8);
    }
  }
  return pngFile(1024, 1024, 6, raw);
}

TEST_F(PictureCacheTest, ALargePictureDrawnAtOneSizeIsNeverHeldWhole) {
  useWindow(700, 560);
  content_.write("pictures/backdrop.png", largePicture());
  const SDL_Rect band{0, 112, 1024, 800};
  const CachedTexture& t = cache_->picture("pictures/backdrop.png");
  EXPECT_TRUE(t.parked);
  EXPECT_EQ(t.texture, nullptr);
  EXPECT_EQ(t.width, 1024);
  // Its first size: decoded straight to it, from the first frame on.
  std::vector<uint32_t> fromFile;
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_EQ(&cache_->picture("pictures/backdrop.png"), &t);
    const CachedTexture* copy = cache_->scaled(t, band, 640, 500);
    ASSERT_NE(copy, nullptr);
    if (frame == 0) fromFile = copied(*copy);
    cache_->endFrame();
    EXPECT_EQ(cache_->heldPixels(), 640 * 500);
  }
  // Another size (a window turned): read whole while the size moves...
  ASSERT_EQ(&cache_->picture("pictures/backdrop.png"), &t);
  EXPECT_EQ(cache_->scaled(t, band, 500, 390), nullptr);
  ASSERT_TRUE(cache_->whole(t));
  EXPECT_NE(t.texture, nullptr);
  cache_->endFrame();
  EXPECT_EQ(cache_->heldPixels(), 1024 * 1024);
  // ...and let go again once it holds still, from the frame its copy is
  // made in.
  ASSERT_EQ(&cache_->picture("pictures/backdrop.png"), &t);
  EXPECT_NE(cache_->scaled(t, band, 500, 390), nullptr);
  cache_->endFrame();
  EXPECT_TRUE(t.parked);
  EXPECT_EQ(cache_->heldPixels(), 500 * 390);
  // The first size again, scaled by the renderer this time: the same
  // pixels as decoded straight to it.
  std::vector<uint32_t> bySdl;
  for (int frame = 0; frame < 2 && bySdl.empty(); ++frame) {
    ASSERT_EQ(&cache_->picture("pictures/backdrop.png"), &t);
    const CachedTexture* copy = cache_->scaled(t, band, 640, 500);
    if (copy) {
      bySdl = copied(*copy);
    } else {
      ASSERT_TRUE(cache_->whole(t));
    }
    cache_->endFrame();
  }
  ASSERT_FALSE(bySdl.empty());
  EXPECT_LE(largestDifference(fromFile, bySdl), 1);
  EXPECT_EQ(log_.count(LogLevel::Error), 0u);
}

TEST_F(PictureCacheTest, ALargePictureThatBreaksOffLogsOneErrorAndShowsNothing) {
  useWindow(700, 560);
  content_.write("pictures/broken.png", largePicture(600));
  for (int frame = 0; frame < 3; ++frame) {
    const CachedTexture& t = cache_->picture("pictures/broken.png");
    if (t.shows()) {
      EXPECT_EQ(cache_->scaled(t, {0, 0, 1024, 1024}, 500, 500), nullptr);
      EXPECT_FALSE(cache_->whole(t));
    }
    EXPECT_FALSE(t.shows());
    cache_->endFrame();
  }
  EXPECT_EQ(log_.count(LogLevel::Error), 1u);
  EXPECT_EQ(log_.countContaining("pictures/broken.png"), 1u);
  EXPECT_EQ(cache_->heldPixels(), 0);
}

}  // namespace
}  // namespace nuko::test
