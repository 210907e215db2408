// A picture read row by row, to be scaled as it is decoded, has the pixels
// the whole reading gives, for every kind of PNG file; a broken file stops
// the rows with one reason.

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "window/PngPixels.h"

namespace nuko::test {
namespace {

// A PNG file written by libpng from rows of samples (`depth` bits, big-endian
// for 16), so that every kind of file the rows may meet can be made.
struct Kind {
  const char* what;
  int colourType;
  int depth;
  bool interlaced = false;
  bool palette = false;  // with a palette of 4 entries, the first 2 see-through
};

// Builds the file in memory from a fixed byte pattern and returns its bytes, or an empty string
// when libpng fails, which callers can tell from a real file.
std::string written(const Kind& k, int w, int h) {
  // A palette picture falls through to 1, as each of its pixels is a single index.
  const int channels = k.colourType == PNG_COLOR_TYPE_GRAY         ? 1
                       : k.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                       : k.colourType == PNG_COLOR_TYPE_RGB        ? 3
                       : k.colourType == PNG_COLOR_TYPE_RGBA       ? 4
                                                                   : 1;
  // Samples narrower than a byte are packed, so the bits are rounded up to whole bytes: 23 grey
  // pixels of 2 bits are 46 bits, and (46 + 7) / 8 gives 6.
  const size_t rowBytes = (static_cast<size_t>(w) * channels * k.depth + 7) / 8;
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(h), std::vector<png_byte>(rowBytes));
  for (int y = 0; y < h; ++y) {
    // The value depends on both column and row and wraps at 256, so a swapped or repeated row
    // shows up. With 2-bit indices every value from 0 to 3 is a valid entry of the palette of 4.
    for (size_t i = 0; i < rowBytes; ++i)
      rows[y][i] = static_cast<png_byte>(i * 37 + y * 91 + i * y);
  }
  // These point into the rows, which must not be resized until the picture is written.
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, where setjmp then gives a value other than 0.
  // The containers are declared above it so that the jump skips none of their destructors.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, k.depth, k.colourType,
               k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[4] = {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}, {250, 250, 250}};
  // Entries 0 and 1 get these alphas; the two without one are opaque by the PNG standard.
  png_byte alphas[2] = {0, 100};
  if (k.palette) {
    png_set_PLTE(png, info, colours, 4);
    png_set_tRNS(png, info, alphas, 2, nullptr);
  }
  // Writes the header chunks, so the palette and its alphas have to be set before it.
  png_write_info(png, info);
  // Takes the whole picture at once and makes the interlacing passes itself.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Every row through PngRows, or the reason it stopped.
std::vector<uint32_t> readByRows(const std::string& bytes, std::string& error) {
  PngRows rows(bytes);
  std::vector<uint32_t> out;
  if (!rows.ok(error)) return out;
  std::vector<uint32_t> row(static_cast<size_t>(rows.width()));
  for (int y = 0; y < rows.height(); ++y) {
    // On a failure the rows read so far are still returned, so a caller has to look at the error
    // or the size as well.
    if (!rows.next(row.data(), error)) return out;
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

TEST(PngPixelsTest, RowsReadOneByOneAreThePixelsOfTheWholeReading) {
  const std::vector<Kind> kinds = {
      {"grey", PNG_COLOR_TYPE_GRAY, 8},
      {"grey, 2 bits", PNG_COLOR_TYPE_GRAY, 2},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"RGB", PNG_COLOR_TYPE_RGB, 8},
      {"RGBA", PNG_COLOR_TYPE_RGBA, 8},
      {"RGBA, 16 bits", PNG_COLOR_TYPE_RGBA, 16},
      {"a palette, partly see-through", PNG_COLOR_TYPE_PALETTE, 2, false, true},
      {"RGBA, interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    // 23 by 17 are no multiples of 8, so packed rows end inside a byte and the interlacing passes
    // have uneven sizes.
    const std::string bytes = written(k, 23, 17);
    ASSERT_FALSE(bytes.empty());
    PngPixels whole;
    std::string error;
    ASSERT_TRUE(decodePngPixels(bytes, whole, error)) << error;
    // Comparing the vectors compares their lengths too, so rows that stop early fail here.
    EXPECT_EQ(readByRows(bytes, error), whole.argb) << error;
  }
  // And the pictures the app ships, as they are.
  const std::filesystem::path pictures = std::filesystem::path(NUKO_CONTENT_DIR) / "pictures";
  if (!std::filesystem::exists(pictures)) return;
  for (const auto& file : std::filesystem::directory_iterator(pictures)) {
    if (file.path().extension() != ".png") continue;
    SCOPED_TRACE(file.path().filename().string());
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PngPixels whole;
    std::string error;
    ASSERT_TRUE(decodePngPixels(bytes, whole, error)) << error;
    EXPECT_EQ(readByRows(bytes, error), whole.argb) << error;
  }
}

TEST(PngPixelsTest, ABrokenFileStopsTheRowsWithOneReason) {
  const std::string fine = written({"RGBA", PNG_COLOR_TYPE_RGBA, 8}, 40, 30);
  std::string badChecksum = fine;
  // Skips the 4 letters of the chunk type and 2 bytes of data, then flips bits in the third. The
  // length stays right but the stored checksum no longer matches.
  badChecksum[badChecksum.find("IDAT") + 6] ^= 0x55;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"not a PNG", "these are words, not pixels"},
      {"cut off in its header", fine.substr(0, 20)},
      {"cut off in its picture data", fine.substr(0, fine.find("IDAT") + 40)},
      {"picture data that fails its checksum", badChecksum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::vector<uint32_t> got = readByRows(c.bytes, error);
    EXPECT_FALSE(error.empty());
    // Some rows may come out before the fault is met, but never all 30 of them.
    EXPECT_LT(got.size(), size_t{40} * 30);
  }
  // Past the last row there is none.
  PngRows rows(fine);
  std::vector<uint32_t> row(40);
  std::string error;
  for (int y = 0; y < 30; ++y) ASSERT_TRUE(rows.next(row.data(), error)) << error;
  EXPECT_FALSE(rows.next(row.data(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace nuko::test
