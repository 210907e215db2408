#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuko {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The most pixels a picture may have: 16 megapixels, 64 MB once decoded to
// 32-bit pixels. A larger one is refused before anything is allocated for it.
inline constexpr uint64_t kMaxPicturePixels = 4096ull * 4096;
// The bytes of a PNG file that hold its size: the signature and the header
// chunk.
inline constexpr size_t kPngHeadBytes = 33;

// The pixel size of a PNG file from its first bytes (at least
// kPngHeadBytes of them). Nothing, with one error naming `name`, when the
// bytes are not a PNG or the size is 0 or above kMaxPicturePixels.
std::optional<PictureSize> readPngSize(std::string_view head, std::string_view name,
                                       std::string& error);

// Reads the whole PNG file as a decoder would, without keeping its pixels:
// every chunk whole with its checksum, a valid header, a palette where one is
// needed, and picture data that inflates to exactly the bytes the size says
// (never past them, so a small file claiming a huge picture costs nothing).
// Its size, or nothing with one error naming `name`.
std::optional<PictureSize> verifyPng(std::string_view bytes, std::string_view name,
                                     std::string& error);

}  // namespace nuko
