// The browser build's PNG decoder: stb_image, which the toolchain ships
// (there is no cairo for the browser).

#include <stb_image.h>

#include <cstring>

#include "window/PngPixels.h"

namespace nuko {

bool decodePngPixels(std::string_view bytes, PngPixels& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image deliver RGBA whatever the file holds; `channels` receives the
  // file's own count and goes unused.
  stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!rgba) {
    const char* why = stbi_failure_reason();
    error = why ? why : "cannot be decoded";
    return false;
  }
  out.width = w;
  out.height = h;
  out.argb.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.argb.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    // Packs by shifts, so byte order does not matter: R 0x10, G 0x20, B 0x30, A 0xFF give
    // 0xFF102030. Colour is not multiplied by alpha.
    out.argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  stbi_image_free(rgba);
  return true;
}

// Through a picture of its own: stb_image decodes only into memory it holds.
bool decodePngInto(std::string_view bytes, int width, int height, uint32_t* pixels, size_t pitch,
                   std::string& error) {
  PngPixels decoded;
  if (!decodePngPixels(bytes, decoded, error)) return false;
  // The caller's buffer was sized beforehand, so a picture of another size is refused before
  // anything is copied.
  if (decoded.width != width || decoded.height != height) {
    error = "its size is not the size its header gave";
    return false;
  }
  for (int y = 0; y < height; ++y) {
    // `pitch` counts bytes and may exceed the row: a width of 100 copies 400 bytes, and any
    // padding after them stays untouched.
    std::memcpy(reinterpret_cast<unsigned char*>(pixels) + static_cast<size_t>(y) * pitch,
                decoded.argb.data() + static_cast<size_t>(y) * width,
                static_cast<size_t>(width) * 4);
  }
  return true;
}

}  // namespace nuko

namespace nuko {

// stb_image decodes only whole pictures: the rows are handed out from one.
struct PngRows::Reading {
  PngPixels pixels;
  int row = 0;
  bool failed = false;
  std::string message;
};

// The whole decode happens here; a failure is kept in `reading_` for ok() and next() to report.
PngRows::PngRows(std::string_view bytes) : reading_(std::make_unique<Reading>()) {
  reading_->failed = !decodePngPixels(bytes, reading_->pixels, reading_->message);
}

// Defined here because destroying the unique_ptr needs the complete Reading.
PngRows::~PngRows() = default;

bool PngRows::ok(std::string& error) const {
  if (reading_->failed) error = reading_->message;
  return !reading_->failed;
}

int PngRows::width() const {
  return reading_->pixels.width;
}
int PngRows::height() const {
  return reading_->pixels.height;
}

// `row` must have room for width() pixels. Running past the end is a lasting failure: with two
// rows, the third call returns false, and from then on ok() does too.
bool PngRows::next(uint32_t* row, std::string& error) {
  Reading& r = *reading_;
  if (!r.failed && r.row >= r.pixels.height) {
    r.failed = true;
    r.message = "it has no more rows";
  }
  if (r.failed) return ok(error);
  const int w = r.pixels.width;
  std::memcpy(row, r.pixels.argb.data() + static_cast<size_t>(r.row++) * w,
              static_cast<size_t>(w) * 4);
  return true;
}

}  // namespace nuko
