#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace nuko::test {

// The bytes of a file, empty when it cannot be read.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The demo's story video: H.264 (High, B-frames, composition offsets and an
// edit list) in MP4, made by the content build.
inline std::string demoVideoBytes() {
  return readBytes(NUKO_CONTENT_DIR "/video/s2_f0.mp4");
}

// An MP4 box: its 32-bit size, its type and its body.
inline std::string mp4Box(const std::string& type, const std::string& body) {
  const auto size = static_cast<uint32_t>(8 + body.size());
  std::string out;
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((size >> shift) & 0xff);
  return out + type + body;
}

// `bytes` with the 32-bit big-endian field `at` bytes into the body of the
// first box of type `type` after the movie box starts set to `value`; the
// bytes unchanged when there is no such box.
inline std::string withMp4Field(std::string bytes, const std::string& type, size_t at,
                                uint32_t value) {
  const size_t moov = bytes.find("moov");
  const size_t box = moov == std::string::npos ? moov : bytes.find(type, moov);
  if (box == std::string::npos || box + 4 + at + 4 > bytes.size()) return bytes;
  for (int i = 0; i < 4; ++i) {
    bytes[box + 4 + at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
  }
  return bytes;
}

// `bytes` with the type of the first box of type `from` after the movie box
// starts changed to `to`, which readers pass over or refuse as another kind.
inline std::string withMp4Type(std::string bytes, const std::string& from, const std::string& to) {
  const size_t moov = bytes.find("moov");
  const size_t box = moov == std::string::npos ? moov : bytes.find(from, moov);
  if (box != std::string::npos) bytes.replace(box, to.size(), to);
  return bytes;
}

}  // namespace nuko::test
