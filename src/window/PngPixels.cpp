#include "window/PngPixels.h"

#include <cairo.h>
#include <png.h>

#include <bit>
#include <cstring>
#include <limits>

#include "window/PictureCache.h"

namespace nuko {

cairo_surface_t* decodePng(std::string_view bytes) {
  struct Reader {
    std::string_view left;
    static cairo_status_t read(void* self, unsigned char* out, unsigned int length) {
      auto* r = static_cast<Reader*>(self);
      if (r->left.size() < length) return CAIRO_STATUS_READ_ERROR;
      std::memcpy(out, r->left.data(), length);
      r->left.remove_prefix(length);
      return CAIRO_STATUS_SUCCESS;
    }
  } reader{bytes};
  return cairo_image_surface_create_from_png_stream(&Reader::read, &reader);
}

namespace {

// 0xAARRGGBB words as they lie in memory: B, G, R, A on a little-endian
// machine. libpng hands out colours straight, not multiplied by alpha.
constexpr png_uint_32 kWordFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// One reading of a PNG file by libpng's simplified interface: the header
// first, then the pixels into memory chosen once the size is known. What
// libpng holds is freed however the reading ends.
class PngReading {
 public:
  explicit PngReading(std::string_view bytes) {
    image_.version = PNG_IMAGE_VERSION;
    read_ = png_image_begin_read_from_memory(&image_, bytes.data(), bytes.size()) != 0;
  }
  ~PngReading() { png_image_free(&image_); }
  PngReading(const PngReading&) = delete;
  PngReading& operator=(const PngReading&) = delete;

  bool ok(std::string& error) const {
    if (!read_) error = failure();
    return read_;
  }
  int width() const { return static_cast<int>(image_.width); }
  int height() const { return static_cast<int>(image_.height); }

  bool finish(uint32_t* pixels, size_t pitch, std::string& error) {
    if (pitch < static_cast<size_t>(image_.width) * 4 ||
        pitch > static_cast<size_t>(std::numeric_limits<png_int_32>::max())) {
      error = "its rows do not fit the memory given for them";
      return false;
    }
    image_.format = kWordFormat;
    // Sixteen-bit channels are read as eight-bit ones are, colours as
    // painted (sRGB), not as light levels, which would brighten them.
    image_.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // For eight-bit channels the stride counts bytes.
    read_ = png_image_finish_read(&image_, nullptr, pixels, static_cast<png_int_32>(pitch),
                                  nullptr) != 0;
    return ok(error);
  }

 private:
  std::string failure() const {
    return image_.message[0] ? std::string(image_.message) : std::string("cannot be decoded");
  }

  png_image image_{};
  bool read_ = false;
};

}  // namespace

bool decodePngPixels(std::string_view bytes, PngPixels& out, std::string& error) {
  PngReading reading(bytes);
  if (!reading.ok(error)) return false;
  out.width = reading.width();
  out.height = reading.height();
  out.argb.resize(static_cast<size_t>(out.width) * out.height);
  return reading.finish(out.argb.data(), static_cast<size_t>(out.width) * 4, error);
}

bool decodePngInto(std::string_view bytes, int width, int height, uint32_t* pixels, size_t pitch,
                   std::string& error) {
  PngReading reading(bytes);
  if (!reading.ok(error)) return false;
  if (reading.width() != width || reading.height() != height) {
    error = "its size is not the size its header gave";
    return false;
  }
  return reading.finish(pixels, pitch, error);
}

}  // namespace nuko
