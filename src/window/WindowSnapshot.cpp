#include "window/WindowSnapshot.h"

#include <cairo.h>

#include <vector>

#include "platform/io/Files.h"

namespace nuko {

bool saveWindowPng(SDL_Renderer& renderer, const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(&renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = SDL_GetError();
    return false;
  }
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w);
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * h);
  // The viewport decides what is read: the whole output.
  SDL_Rect all{0, 0, w, h};
  SDL_RenderSetViewport(&renderer, nullptr);
  if (SDL_RenderReadPixels(&renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), stride) != 0) {
    error = SDL_GetError();
    return false;
  }
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB24, w, h, stride);
  std::string png;
  auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_status_t status = cairo_surface_write_to_png_stream(s, sink, &png);
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  return files::write(file, png, error);
}

}  // namespace nuko
