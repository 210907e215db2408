#include "platform/io/PictureFile.h"

#include <array>
#include <cstring>
#include <fstream>

namespace nuko {

std::optional<PictureSize> readPngSize(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
      std::memcmp(head.data(), kSignature, 8) != 0 ||
      std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
    error = file.string() + " is not a PNG picture";
    return std::nullopt;
  }
  auto be32 = [&](size_t at) {
    return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
           static_cast<uint32_t>(head[at + 2]) << 8 | static_cast<uint32_t>(head[at + 3]);
  };
  uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 1u << 30 || h > 1u << 30) {
    error = file.string() + " has an impossible size";
    return std::nullopt;
  }
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace nuko
