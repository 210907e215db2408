#pragma once

// PNG files made in memory, chunk by chunk, so that a test can make a
// picture of exactly the pixels it checks, or a broken one.

#include <zlib.h>

#include <cstdint>
#include <string>

namespace nuko::test {

inline std::string pngBe32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

inline std::string pngChunk(const std::string& type, const std::string& body) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return pngBe32(static_cast<uint32_t>(body.size())) + type + body +
         pngBe32(static_cast<uint32_t>(crc));
}

// A PNG of `w` by `h` pixels of 8-bit channels in colour type `colourType`
// (0 grey, 2 RGB, 6 RGBA) whose picture data is `raw`, the rows each after
// its filter byte, as they are (fewer rows than the size says make a
// truncated picture).
inline std::string pngFile(uint32_t w, uint32_t h, uint8_t colourType, const std::string& raw) {
  std::string ihdr = pngBe32(w) + pngBe32(h) + std::string("\x08", 1) +
                     static_cast<char>(colourType) + std::string("\x00\x00\x00", 3);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  packed.resize(size);
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", packed) +
         pngChunk("IEND", "");
}

}  // namespace nuko::test
