#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nuko {

// A decoded picture: rows from the top of 0xAARRGGBB pixels, colours not
// multiplied by alpha (as SDL's blending wants them).
struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

// Decodes the bytes of a PNG file (bound its size first: readPngSize). The
// desktop decodes with libpng; the browser build with the small decoder its
// toolchain ships. False with `error` when the bytes cannot be decoded.
bool decodePngPixels(std::string_view bytes, PngPixels& out, std::string& error);

// Decodes the bytes of a PNG file of `width` x `height` pixels (its size as
// readPngSize read it) straight into memory the caller holds, such as a
// texture's own: `height` rows from the top, `pitch` bytes apart, of pixels as
// PngPixels holds them. False with `error` when the bytes cannot be decoded
// or are not of that size; the rows may then be partly written.
bool decodePngInto(std::string_view bytes, int width, int height, uint32_t* pixels, size_t pitch,
                   std::string& error);

// Reads the rows of a PNG file one at a time, from the top, as PngPixels
// holds them, so that a picture scaled as it is read (LinearScaler) never
// has all its pixels in memory. An interlaced file, whose rows come whole
// only at its last pass, is read whole first.
class PngRows {
 public:
  // Reads the header (bound the size first: readPngSize).
  explicit PngRows(std::string_view bytes);
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  // False with `error` when the file cannot be read (so far).
  bool ok(std::string& error) const;
  int width() const;
  int height() const;
  // The next row, `width()` pixels, into `row`; false with `error` when the
  // file breaks off or is broken there.
  bool next(uint32_t* row, std::string& error);

 private:
  struct Reading;
  std::unique_ptr<Reading> reading_;
};

}  // namespace nuko
