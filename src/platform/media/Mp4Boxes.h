#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nuko {

// The boxes of an MP4 (ISO base media) file, walked with every size checked
// against its parent: what the length reader (Mp4Header.h) and the window's
// sample reader share.

uint16_t mp4Be16(const unsigned char* p);
uint32_t mp4Be32(const unsigned char* p);
uint64_t mp4Be64(const unsigned char* p);

// Where a file's bytes come from: a descriptor read at offsets, or memory.
// False for bytes that are not there.
using Mp4ReadAt = std::function<bool(uint64_t offset, size_t n, unsigned char* out)>;
Mp4ReadAt mp4MemoryReader(std::string_view bytes);

struct Mp4Box {
  char type[5] = {};
  uint64_t start = 0;   // of its contents
  uint64_t length = 0;  // of its contents
};

// The box at `at` within [at, end), or false for one that does not fit.
bool readMp4Box(const Mp4ReadAt& read, uint64_t at, uint64_t end, Mp4Box& box);

// The children of a box held in memory, by type.
struct Mp4Children {
  std::vector<std::pair<std::string, std::string_view>> list;
  // The first child of that type; when there is none, an empty view with
  // no data (a child that is there but empty has its place in the body).
  std::string_view first(std::string_view type) const;
  bool has(std::string_view type) const;
};

// False when a child does not fit in `body`.
bool mp4ChildrenOf(std::string_view body, Mp4Children& out);

}  // namespace nuko
