/*
 * Reads the length from a buffer by descending from the top level into "moov" and there to "mvhd".
 * findLength handles both levels, with `depth` choosing the box it looks for and the error it
 * gives; other boxes are skipped by their size. Tracks are not looked at.
 */
#include "platform/media/Mp4Length.h"

#include <cstdint>

namespace nuko {

namespace {
uint64_t bigEndian(std::string_view b, size_t at, size_t bytes) {
  uint64_t v = 0;
  for (size_t i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The boxes of one level, [begin, end): the movie header inside the movie.
std::optional<double> findLength(std::string_view b, size_t begin, size_t end, int depth,
                                 std::string& error) {
  size_t at = begin;
  while (at + 8 <= end) {
    uint64_t size = bigEndian(b, at, 4);
    std::string_view type = b.substr(at + 4, 4);
    size_t header = 8;
    if (size == 1) {
      if (at + 16 > end) break;
      size = bigEndian(b, at + 8, 8);
      header = 16;
    } else if (size == 0) {
      size = end - at;
    }
    // Keeps each box inside its parent and makes `at` advance by 8 or more.
    if (size < header || size > end - at) break;
    const size_t body = at + header;
    if (type == "moov" && depth == 0) return findLength(b, body, at + size, 1, error);
    if (type == "mvhd" && depth == 1 && body + 4 <= at + size) {
      const int version = static_cast<unsigned char>(b[body]);
      // version 1: 64-bit times; 0: 32-bit. Then timescale and duration.
      const size_t times = version == 1 ? 16 : 8;
      const size_t durationBytes = version == 1 ? 8 : 4;
      // The fields take 4 + 8 + 4 + 4 = 20 bytes with 32-bit times and 4 + 16 + 4 + 8 = 32 in
      // version 1.
      if (body + 4 + times + 4 + durationBytes > at + size) break;
      const uint64_t timescale = bigEndian(b, body + 4 + times, 4);
      const uint64_t duration = bigEndian(b, body + 4 + times + 4, durationBytes);
      // All ones in the duration's own width mean it is unknown. A timescale of 600 and a duration
      // of 1500 give 2.5 seconds.
      if (timescale == 0 || duration == 0 ||
          duration == (version == 1 ? UINT64_MAX : uint64_t{UINT32_MAX})) {
        error = "its length is unknown";
        return std::nullopt;
      }
      return static_cast<double>(duration) / static_cast<double>(timescale);
    }
    at += size;
  }
  error = depth == 0 ? "not an MP4 file: no movie box" : "not an MP4 file: no movie header";
  return std::nullopt;
}
}  // namespace

std::optional<double> readMp4Length(std::string_view bytes, std::string& error) {
  return findLength(bytes, 0, bytes.size(), 0, error);
}

}  // namespace nuko
