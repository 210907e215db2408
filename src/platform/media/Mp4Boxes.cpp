/*
 * Reads big-endian numbers and walks MP4 boxes through a reader callback, so the same code serves
 * a file and a buffer. readMp4Box checks one header against its parent's end, and mp4ChildrenOf
 * repeats it over a body in memory, each box starting where the last one ended. The children are
 * views into that body, which must outlive them.
 */
#include "platform/media/Mp4Boxes.h"

#include <algorithm>

namespace nuko {

uint16_t mp4Be16(const unsigned char* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
uint32_t mp4Be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint64_t mp4Be64(const unsigned char* p) {
  return (uint64_t{mp4Be32(p)} << 32) | mp4Be32(p + 4);
}

Mp4ReadAt mp4MemoryReader(std::string_view bytes) {
  return [bytes](uint64_t offset, size_t n, unsigned char* out) {
    // Testing the offset first keeps the subtraction from wrapping.
    if (offset > bytes.size() || bytes.size() - offset < n) return false;
    std::copy_n(bytes.data() + offset, n, reinterpret_cast<char*>(out));
    return true;
  };
}

bool readMp4Box(const Mp4ReadAt& read, uint64_t at, uint64_t end, Mp4Box& box) {
  unsigned char head[16];
  if (end < at || end - at < 8 || !read(at, 8, head)) return false;
  uint64_t size = mp4Be32(head);
  uint64_t headSize = 8;
  if (size == 1) {
    if (end - at < 16 || !read(at + 8, 8, head + 8)) return false;
    size = mp4Be64(head + 8);
    headSize = 16;
  } else if (size == 0) {
    size = end - at;  // to the end of its parent
  }
  // A size below its own header would wrap the length and could keep a walk from advancing. For a
  // box at 100 with size 60, the contents start at 108 and are 52 long.
  if (size < headSize || size > end - at) return false;
  std::copy(head + 4, head + 8, box.type);
  box.start = at + headSize;
  box.length = size - headSize;
  return true;
}

std::string_view Mp4Children::first(std::string_view type) const {
  for (const auto& [t, body] : list) {
    if (t == type) return body;
  }
  return {};
}

bool Mp4Children::has(std::string_view type) const {
  return std::any_of(list.begin(), list.end(),
                     [&](const auto& child) { return child.first == type; });
}

bool mp4ChildrenOf(std::string_view body, Mp4Children& out) {
  Mp4ReadAt read = mp4MemoryReader(body);
  for (uint64_t at = 0; at < body.size();) {
    Mp4Box b;
    if (!readMp4Box(read, at, body.size(), b)) return false;
    out.list.emplace_back(b.type, body.substr(b.start, b.length));
    at = b.start + b.length;
  }
  return true;
}

}  // namespace nuko
