/*
 * Finds a video's length by walking the top-level boxes through a reader, either pread on a
 * descriptor or a view of memory. lengthOf wants "ftyp" first, skips to "moov", loads that box
 * whole and asks h264Track about each track. At least one track must be H.264; the length then
 * comes from the movie header, or from the longest track when that header gives none. Each failure
 * leaves its reason in `why`.
 */
#include "platform/media/Mp4Header.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/media/Mp4Boxes.h"

namespace nuko {

namespace {

// The movie box is read whole; a real one is kilobytes.
constexpr uint64_t kLongestMovieBox = 64u << 20;

// Seconds of a (movie or media) header: version, flags, two times, the time
// scale and the duration; nothing when it is unknown.
std::optional<double> headerSeconds(std::string_view h) {
  const auto* p = reinterpret_cast<const unsigned char*>(h.data());
  if (h.size() < 4) return std::nullopt;
  uint64_t scale = 0;
  uint64_t duration = 0;
  // Version 1 has 64-bit times: 4 + 8 + 8 puts the scale at 20 and the duration at 24, 32 bytes in
  // all. The 32-bit layout has them at 12 and 16. A scale of 1000 with a duration of 2500 gives
  // 2.5 seconds.
  if (p[0] == 1) {
    if (h.size() < 32) return std::nullopt;
    scale = mp4Be32(p + 20);
    duration = mp4Be64(p + 24);
    if (duration == UINT64_MAX) return std::nullopt;
  } else {
    if (h.size() < 20) return std::nullopt;
    scale = mp4Be32(p + 12);
    duration = mp4Be32(p + 16);
    if (duration == UINT32_MAX) return std::nullopt;
  }
  if (scale == 0 || duration == 0) return std::nullopt;
  return static_cast<double>(duration) / static_cast<double>(scale);
}

// Whether a track holds H.264 video: its sample description names avc1/avc3.
bool h264Track(std::string_view trak, std::optional<double>& seconds) {
  Mp4Children t, mdia, minf, stbl;
  // An absent child comes back as an empty view, which parses as no children, so a track without
  // these boxes ends at the size test of "stsd".
  if (!mp4ChildrenOf(trak, t) || !mp4ChildrenOf(t.first("mdia"), mdia)) return false;
  // Set before the video test, so that tracks of other kinds also count towards the longest.
  seconds = headerSeconds(mdia.first("mdhd"));
  if (!mp4ChildrenOf(mdia.first("minf"), minf) || !mp4ChildrenOf(minf.first("stbl"), stbl)) {
    return false;
  }
  std::string_view stsd = stbl.first("stsd");
  if (stsd.size() < 8) return false;  // version, flags, entry count
  Mp4Children entries;
  if (!mp4ChildrenOf(stsd.substr(8), entries)) return false;
  for (const auto& [type, body] : entries.list) {
    if (type == "avc1" || type == "avc3") return true;
  }
  return false;
}

std::optional<double> lengthOf(const Mp4ReadAt& read, uint64_t size, std::string& why) {
  Mp4Box b;
  if (!readMp4Box(read, 0, size, b) || std::string_view(b.type) != "ftyp") {
    why = "not an MP4 file";
    return std::nullopt;
  }
  for (uint64_t at = b.start + b.length; at < size; at = b.start + b.length) {
    if (!readMp4Box(read, at, size, b)) break;
    if (std::string_view(b.type) != "moov") continue;
    if (b.length > kLongestMovieBox) {
      why = "its movie box is too large";
      return std::nullopt;
    }
    // The children are views into this string, so it has to live until the length is read.
    std::string movie(b.length, '\0');
    if (!read(b.start, movie.size(), reinterpret_cast<unsigned char*>(movie.data()))) break;
    Mp4Children moov;
    if (!mp4ChildrenOf(movie, moov)) break;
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
  Mp4ReadAt read = [fd](uint64_t offset, size_t n, unsigned char* out) {
    size_t got = 0;
    while (got < n) {
      // pread may return fewer bytes than asked, so the rest is read from where it stopped; 0 is
      // the end of the file and fails the read.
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
  return lengthOf(mp4MemoryReader(bytes), bytes.size(), why);
}

}  // namespace nuko
