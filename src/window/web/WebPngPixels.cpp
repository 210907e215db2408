// The browser build's PNG decoder: stb_image, which the toolchain ships
// (there is no cairo for the browser).

#include <stb_image.h>

#include <cstring>

#include "window/PngPixels.h"

namespace nuko {

bool decodePngPixels(std::string_view bytes, PngPixels& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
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
  if (decoded.width != width || decoded.height != height) {
    error = "its size is not the size its header gave";
    return false;
  }
  for (int y = 0; y < height; ++y) {
    std::memcpy(reinterpret_cast<unsigned char*>(pixels) + static_cast<size_t>(y) * pitch,
                decoded.argb.data() + static_cast<size_t>(y) * width,
                static_cast<size_t>(width) * 4);
  }
  return true;
}

}  // namespace nuko
