#include "window/PngPixels.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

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

bool decodePngPixels(std::string_view bytes, PngPixels& out, std::string& error) {
  cairo_surface_t* surface = decodePng(bytes);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const bool opaque = cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32;
  out.width = w;
  out.height = h;
  out.argb.resize(static_cast<size_t>(w) * h);
  // Cairo keeps colours multiplied by alpha; SDL's blending (in every
  // renderer, the software one included) wants them straight.
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      if (opaque) p |= 0xff000000u;
      uint32_t a = p >> 24;
      if (a != 0 && a != 255) {
        auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
      }
      out.argb[static_cast<size_t>(y) * w + x] = p;
    }
  }
  cairo_surface_destroy(surface);
  return true;
}

}  // namespace nuko
