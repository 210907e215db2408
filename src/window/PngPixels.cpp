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

namespace nuko {

// libpng's own reading, row by row. Its errors leave through longjmp: the
// functions that call setjmp hold nothing that needs destroying.
struct PngRows::Reading {
  std::string_view left;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0;
  int height = 0;
  int row = 0;
  bool failed = false;
  std::string message;
  // An interlaced file's pixels, read whole.
  std::vector<uint32_t> whole;

  static void onError(png_structp png, png_const_charp message) {
    auto* self = static_cast<Reading*>(png_get_error_ptr(png));
    self->message = message ? message : "cannot be decoded";
    png_longjmp(png, 1);
  }
  static void onWarning(png_structp, png_const_charp) {}
  static void onRead(png_structp png, png_bytep out, size_t length) {
    auto* self = static_cast<Reading*>(png_get_io_ptr(png));
    if (self->left.size() < length) png_error(png, "the file breaks off");
    std::memcpy(out, self->left.data(), length);
    self->left.remove_prefix(length);
  }

  bool begin() {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, this, &onRead);
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    const int type = png_get_color_type(png, info);
    // Colours as painted (sRGB) and straight, as the whole-picture reading
    // gives them; every kind of file made 8-bit BGRA words (ARGB on a
    // big-endian machine).
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_expand(png);
    png_set_scale_16(png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    constexpr bool little = std::endian::native == std::endian::little;
    if (!alpha) png_set_filler(png, 0xff, little ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    if (little) {
      png_set_bgr(png);
    } else {
      png_set_swap_alpha(png);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
      png_error(png, "its rows are not of four 8-bit channels");
    }
    if (passes > 1) {
      whole.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
      for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < height; ++y) {
          png_read_row(png,
                       reinterpret_cast<png_bytep>(whole.data() + static_cast<size_t>(y) * width),
                       nullptr);
        }
      }
    }
    return true;
  }

  bool read(uint32_t* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, reinterpret_cast<png_bytep>(out), nullptr);
    return true;
  }
};

PngRows::PngRows(std::string_view bytes) : reading_(std::make_unique<Reading>()) {
  Reading& r = *reading_;
  r.left = bytes;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, &Reading::onError, &Reading::onWarning);
  if (r.png) r.info = png_create_info_struct(r.png);
  if (!r.png || !r.info) {
    r.failed = true;
    r.message = "out of memory";
    return;
  }
  r.failed = !r.begin();
}

PngRows::~PngRows() {
  if (reading_->png) png_destroy_read_struct(&reading_->png, &reading_->info, nullptr);
}

bool PngRows::ok(std::string& error) const {
  if (reading_->failed) error = reading_->message;
  return !reading_->failed;
}

int PngRows::width() const {
  return reading_->width;
}
int PngRows::height() const {
  return reading_->height;
}

bool PngRows::next(uint32_t* row, std::string& error) {
  Reading& r = *reading_;
  if (!r.failed && r.row >= r.height) {
    r.failed = true;
    r.message = "it has no more rows";
  }
  if (r.failed) return ok(error);
  if (!r.whole.empty()) {
    std::memcpy(row, r.whole.data() + static_cast<size_t>(r.row) * r.width,
                static_cast<size_t>(r.width) * 4);
  } else if (!r.read(row)) {
    r.failed = true;
  }
  ++r.row;
  return ok(error);
}

}  // namespace nuko
