#pragma once

#include <cstdint>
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
// desktop decodes with cairo; the browser build with the small decoder its
// toolchain ships. False with `error` when the bytes cannot be decoded.
bool decodePngPixels(std::string_view bytes, PngPixels& out, std::string& error);

}  // namespace nuko
