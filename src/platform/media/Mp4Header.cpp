#include "platform/media/Mp4Header.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

namespace nuko {

namespace {

// The movie box is read whole; a real one is kilobytes.
constexpr uint64_t kLongestMovieBox = 64u << 20;

uint32_t be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint64_t be64(const unsigned char* p) {
  return (uint64_t{be32(p)} << 32) | be32(p + 4);
}

// Where a file's bytes come from: a descriptor read at offsets, or memory.
using ReadAt = std::function<bool(uint64_t offset, size_t n, unsigned char* out)>;

struct Box {
  char type[5] = {};
  uint64_t start = 0;   // of its contents
  uint64_t length = 0;  // of its contents
};

// The box at `at` within [at, end), or false for one that does not fit.
bool readBox(const ReadAt& read, uint64_t at, uint64_t end, Box& box) {
  unsigned char head[16];
  if (end < at || end - at < 8 || !read(at, 8, head)) return false;
  uint64_t size = be32(head);
  uint64_t headSize = 8;
  if (size == 1) {
    if (end - at < 16 || !read(at + 8, 8, head + 8)) return false;
    size = be64(head + 8);
    headSize = 16;
  } else if (size == 0) {
    size = end - at;  // to the end of its parent
  }
  if (size < headSize || size > end - at) return false;
  std::copy(head + 4, head + 8, box.type);
  box.start = at + headSize;
  box.length = size - headSize;
  return true;
}

// The children of a box held in memory, by type.
struct Children {
  std::vector<std::pair<std::string, std::string_view>> list;
  std::string_view first(std::string_view type) const {
    for (const auto& [t, body] : list) {
      if (t == type) return body;
    }
    return {};
  }
};

bool childrenOf(std::string_view body, Children& out) {
  ReadAt read = [&](uint64_t offset, size_t n, unsigned char* to) {
    if (offset > body.size() || body.size() - offset < n) return false;
    std::copy_n(body.data() + offset, n, reinterpret_cast<char*>(to));
    return true;
  };
  for (uint64_t at = 0; at < body.size();) {
    Box b;
    if (!readBox(read, at, body.size(), b)) return false;
    out.list.emplace_back(b.type, body.substr(b.start, b.length));
    at = b.start + b.length;
  }
  return true;
}

// Seconds of a (movie or media) header: version, flags, two times, the time
// scale and the duration; nothing when it is unknown.
std::optional<double> headerSeconds(std::string_view h) {
  const auto* p = reinterpret_cast<const unsigned char*>(h.data());
  if (h.size() < 4) return std::nullopt;
  uint64_t scale = 0;
  uint64_t duration = 0;
  if (p[0] == 1) {
    if (h.size() < 32) return std::nullopt;
    scale = be32(p + 20);
    duration = be64(p + 24);
    if (duration == UINT64_MAX) return std::nullopt;
  } else {
    if (h.size() < 20) return std::nullopt;
    scale = be32(p + 12);
    duration = be32(p + 16);
    if (duration == UINT32_MAX) return std::nullopt;
  }
  if (scale == 0 || duration == 0) return std::nullopt;
  return static_cast<double>(duration) / static_cast<double>(scale);
}

// Whether a track holds H.264 video: its sample description names avc1/avc3.
bool h264Track(std::string_view trak, std::optional<double>& seconds) {
  Children t, mdia, minf, stbl;
  if (!childrenOf(trak, t) || !childrenOf(t.first("mdia"), mdia)) return false;
  seconds = headerSeconds(mdia.first("mdhd"));
  if (!childrenOf(mdia.first("minf"), minf) || !childrenOf(minf.first("stbl"), stbl)) {
    return false;
  }
  std::string_view stsd = stbl.first("stsd");
  if (stsd.size() < 8) return false;  // version, flags, entry count
  Children entries;
  if (!childrenOf(stsd.substr(8), entries)) return false;
  for (const auto& [type, body] : entries.list) {
    if (type == "avc1" || type == "avc3") return true;
  }
  return false;
}

std::optional<double> lengthOf(const ReadAt& read, uint64_t size, std::string& why) {
  Box b;
  if (!readBox(read, 0, size, b) || std::string_view(b.type) != "ftyp") {
    why = "not an MP4 file";
    return std::nullopt;
  }
  for (uint64_t at = b.start + b.length; at < size; at = b.start + b.length) {
    if (!readBox(read, at, size, b)) break;
    if (std::string_view(b.type) != "moov") continue;
    if (b.length > kLongestMovieBox) {
      why = "its movie box is too large";
      return std::nullopt;
    }
    std::string movie(b.length, '\0');
    if (!read(b.start, movie.size(), reinterpret_cast<unsigned char*>(movie.data()))) break;
    Children moov;
    if (!childrenOf(movie, moov)) break;
    bool h264 = false;
    std::optional<double> longest;
    for (const auto& [type, body] : moov.list) {
      std::optional<double> track;
      if (type != "trak") continue;
      bool video = h264Track(body, track);
      h264 = h264 || video;
      if (track) longest = std::max(longest.value_or(0), *track);
    }
    if (!h264) {
      why = "no H.264 video in the file";
      return std::nullopt;
    }
    std::optional<double> seconds = headerSeconds(moov.first("mvhd"));
    if (!seconds) seconds = longest;
    if (!seconds) why = "its length is unknown";
    return seconds;
  }
  why = "not an MP4 file: no readable movie box";
  return std::nullopt;
}

}  // namespace

std::optional<double> mp4Length(int fd, std::string& why) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return std::nullopt;
  }
  ReadAt read = [fd](uint64_t offset, size_t n, unsigned char* out) {
    size_t got = 0;
    while (got < n) {
      ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(offset + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  };
  return lengthOf(read, static_cast<uint64_t>(st.st_size), why);
}

std::optional<double> mp4Length(std::string_view bytes, std::string& why) {
  ReadAt read = [bytes](uint64_t offset, size_t n, unsigned char* out) {
    if (offset > bytes.size() || bytes.size() - offset < n) return false;
    std::copy_n(bytes.data() + offset, n, reinterpret_cast<char*>(out));
    return true;
  };
  return lengthOf(read, bytes.size(), why);
}

}  // namespace nuko
