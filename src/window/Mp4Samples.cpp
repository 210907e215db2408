#include "window/Mp4Samples.h"

#include <fmt/format.h>

#include "platform/media/Mp4Boxes.h"

namespace nuko {

namespace {

// The pictures a video may have: over four hours at 60 a second, a table
// of 32 MB.
constexpr uint32_t kMostSamples = 1u << 20;

// Reads a box's fields in order; every read fails past its end.
class FieldReader {
 public:
  explicit FieldReader(std::string_view body) : body_(body) {}
  size_t left() const { return body_.size() - at_; }
  bool skip(size_t n) {
    if (left() < n) return false;
    at_ += n;
    return true;
  }
  bool u8(uint8_t& out) {
    if (left() < 1) return false;
    out = static_cast<uint8_t>(body_[at_++]);
    return true;
  }
  bool u16(uint16_t& out) {
    return read(2, [&](const unsigned char* p) { out = mp4Be16(p); });
  }
  bool u32(uint32_t& out) {
    return read(4, [&](const unsigned char* p) { out = mp4Be32(p); });
  }
  bool u64(uint64_t& out) {
    return read(8, [&](const unsigned char* p) { out = mp4Be64(p); });
  }

 private:
  template <typename Take>
  bool read(size_t n, Take take) {
    if (left() < n) return false;
    take(reinterpret_cast<const unsigned char*>(body_.data() + at_));
    at_ += n;
    return true;
  }
  std::string_view body_;
  size_t at_ = 0;
};

std::string broken(std::string_view what) {
  return fmt::format("its H.264 track's sample table is broken: {}", what);
}

// A full box holding a count and then that many entries of `entryBytes`:
// the reader is left at the first entry. The count is held to the box's
// length, so nothing is reserved for entries that are not there.
bool openTable(std::string_view box, std::string_view type, size_t entryBytes, FieldReader& r,
               uint32_t& count, uint8_t& version, std::string& why) {
  r = FieldReader(box);
  if (!r.u8(version) || !r.skip(3) || !r.u32(count)) {
    why = broken(fmt::format("its {} box is cut short", type));
    return false;
  }
  if (count > r.left() / entryBytes) {
    why = broken(fmt::format("its {} box claims {} entries and holds {}", type, count,
                             r.left() / entryBytes));
    return false;
  }
  return true;
}

struct SampleTables {
  std::string_view stsz, stts, ctts, stsc, stco, co64, stss;
};

// The sizes (stsz): one for all, or one each.
bool readSizes(std::string_view stsz, size_t fileBytes, std::vector<Mp4Sample>& samples,
               std::string& why) {
  FieldReader r(stsz);
  uint32_t fixed = 0, count = 0;
  if (!r.skip(4) || !r.u32(fixed) || !r.u32(count)) {
    why = broken("its stsz box is cut short");
    return false;
  }
  // Each sample lies in the file: a fixed size bounds the count by the file,
  // sizes of their own by the box.
  size_t most = fixed != 0 ? fileBytes / fixed : r.left() / 4;
  if (count > most) {
    why =
        broken(fmt::format("its stsz box claims {} samples and there is room for {}", count, most));
    return false;
  }
  if (count == 0) {
    why = "its H.264 track holds no pictures";
    return false;
  }
  // A fixed size of a byte or two would let a small file claim millions.
  if (count > kMostSamples) {
    why = fmt::format("its H.264 track claims {} pictures, more than the {} a video may have",
                      count, kMostSamples);
    return false;
  }
  samples.resize(count);
  for (Mp4Sample& s : samples) {
    s.size = fixed;
    if (fixed == 0) r.u32(s.size);
  }
  return true;
}

// The decode times (stts) and composition offsets (ctts).
bool readTimes(const SampleTables& t, std::vector<Mp4Sample>& samples, std::string& why) {
  FieldReader r(t.stts);
  uint32_t entries = 0;
  uint8_t version = 0;
  if (t.stts.data() == nullptr) {
    why = broken("it has no stts box");
    return false;
  }
  if (!openTable(t.stts, "stts", 8, r, entries, version, why)) return false;
  size_t i = 0;
  int64_t time = 0;
  for (uint32_t e = 0; e < entries && i < samples.size(); ++e) {
    uint32_t n = 0, delta = 0;
    r.u32(n);
    r.u32(delta);
    for (uint32_t k = 0; k < n && i < samples.size(); ++k, ++i) {
      samples[i].decodeTime = time;
      time += delta;  // at most 2^32 a sample, over fewer samples than the file's bytes
    }
  }
  if (i < samples.size()) {
    why = broken(fmt::format("its stts box times {} of its {} samples", i, samples.size()));
    return false;
  }
  for (Mp4Sample& s : samples) s.presentationTime = s.decodeTime;
  if (t.ctts.data() == nullptr) return true;
  if (!openTable(t.ctts, "ctts", 8, r, entries, version, why)) return false;
  i = 0;
  for (uint32_t e = 0; e < entries && i < samples.size(); ++e) {
    uint32_t n = 0, offset = 0;
    r.u32(n);
    r.u32(offset);
    // Signed in version 1; writers put signed offsets in version 0 too.
    for (uint32_t k = 0; k < n && i < samples.size(); ++k, ++i) {
      samples[i].presentationTime += static_cast<int32_t>(offset);
    }
  }
  return true;
}

// Where each sample lies: the chunks (stco/co64), the samples of each chunk
// (stsc) and the sizes before it in its chunk.
bool readOffsets(const SampleTables& t, size_t fileBytes, std::vector<Mp4Sample>& samples,
                 std::string& why) {
  FieldReader r(t.stco);
  uint32_t count = 0;
  uint8_t version = 0;
  std::vector<uint64_t> chunks;
  bool wide = t.stco.data() == nullptr;
  if (wide && t.co64.data() == nullptr) {
    why = broken("it has no chunk offsets (stco or co64)");
    return false;
  }
  if (!openTable(wide ? t.co64 : t.stco, wide ? "co64" : "stco", wide ? 8 : 4, r, count, version,
                 why)) {
    return false;
  }
  chunks.resize(count);
  for (uint64_t& c : chunks) {
    uint32_t narrow = 0;
    if (wide) {
      r.u64(c);
    } else {
      r.u32(narrow);
      c = narrow;
    }
  }
  struct Run {
    uint32_t firstChunk = 0, samplesPerChunk = 0;
  };
  std::vector<Run> runs;
  if (t.stsc.data() == nullptr) {
    why = broken("it has no stsc box");
    return false;
  }
  if (!openTable(t.stsc, "stsc", 12, r, count, version, why)) return false;
  runs.resize(count);
  for (size_t k = 0; k < runs.size(); ++k) {
    r.u32(runs[k].firstChunk);
    r.u32(runs[k].samplesPerChunk);
    r.skip(4);  // the sample description: the track's one
    // The first run starts at chunk 1, each later one after the one before.
    if (k == 0 ? runs[k].firstChunk != 1 : runs[k].firstChunk <= runs[k - 1].firstChunk) {
      why = broken(fmt::format("its stsc box gives chunk {} out of order", runs[k].firstChunk));
      return false;
    }
  }
  size_t i = 0;
  size_t run = 0;
  for (size_t c = 0; c < chunks.size() && i < samples.size() && !runs.empty(); ++c) {
    while (run + 1 < runs.size() && runs[run + 1].firstChunk <= c + 1) ++run;
    if (chunks[c] > fileBytes) {
      why = broken(fmt::format("chunk {} starts past the end of the file", c + 1));
      return false;
    }
    // Each sample ends inside the file, so `at` never passes its end.
    uint64_t at = chunks[c];
    for (uint32_t k = 0; k < runs[run].samplesPerChunk && i < samples.size(); ++k, ++i) {
      Mp4Sample& s = samples[i];
      if (s.size > fileBytes - at) {
        why = broken(fmt::format("sample {} ends past the end of the file", i + 1));
        return false;
      }
      s.offset = at;
      at += s.size;
    }
  }
  if (i < samples.size()) {
    why = broken(fmt::format("its chunks hold {} of its {} samples", i, samples.size()));
    return false;
  }
  return true;
}

// The sync samples (stss); every sample is one when the box is absent.
bool readSync(std::string_view stss, std::vector<Mp4Sample>& samples, std::string& why) {
  if (stss.data() == nullptr) {
    for (Mp4Sample& s : samples) s.sync = true;
    return true;
  }
  FieldReader r(stss);
  uint32_t count = 0;
  uint8_t version = 0;
  if (!openTable(stss, "stss", 4, r, count, version, why)) return false;
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t n = 0;
    r.u32(n);
    if (n == 0 || n > samples.size()) {
      why = broken(fmt::format("its stss box names sample {} of {}", n, samples.size()));
      return false;
    }
    samples[n - 1].sync = true;
  }
  return true;
}

// The first entry of the edit list: the media time shown first.
bool readStartShift(std::string_view edts, int64_t& shift, std::string& why) {
  shift = 0;
  Mp4Children e;
  if (edts.data() == nullptr) return true;
  std::string_view elst = mp4ChildrenOf(edts, e) ? e.first("elst") : std::string_view();
  if (elst.data() == nullptr) return true;
  FieldReader r(elst);
  uint8_t version = 0;
  uint32_t count = 0;
  if (!r.u8(version) || !r.skip(3) || !r.u32(count)) {
    why = "its H.264 track's edit list is cut short";
    return false;
  }
  if (count == 0) return true;
  // Its segment's duration, then its media time: 64 bits each in version 1.
  int64_t media = 0;
  bool read = false;
  if (version == 1) {
    uint64_t duration = 0, time = 0;
    read = r.u64(duration) && r.u64(time);
    media = static_cast<int64_t>(time);
  } else {
    uint32_t duration = 0, time = 0;
    read = r.u32(duration) && r.u32(time);
    media = static_cast<int32_t>(time);
  }
  if (!read) {
    why = "its H.264 track's edit list is cut short";
    return false;
  }
  // An empty edit (-1) delays the start rather than shifting it.
  shift = media < 0 ? 0 : media;
  return true;
}

// The track's H.264 sample entry, or nothing when the track holds other
// media (its first sample description is not avc1/avc3).
std::optional<std::string_view> h264Entry(const Mp4Children& stbl) {
  std::string_view stsd = stbl.first("stsd");
  Mp4Children entries;
  if (stsd.size() < 8 || !mp4ChildrenOf(stsd.substr(8), entries) || entries.list.empty()) {
    return std::nullopt;
  }
  const auto& [type, body] = entries.list.front();
  if (type != "avc1" && type != "avc3") return std::nullopt;
  return body;
}

// Reads the track `trak` when it is H.264: `isH264` says whether it is.
std::optional<Mp4VideoTrack> readTrack(std::string_view trak, size_t fileBytes, bool& isH264,
                                       std::string& why) {
  isH264 = false;
  Mp4Children t, mdia, minf, stbl;
  if (!mp4ChildrenOf(trak, t) || !mp4ChildrenOf(t.first("mdia"), mdia) ||
      !mp4ChildrenOf(mdia.first("minf"), minf) || !mp4ChildrenOf(minf.first("stbl"), stbl)) {
    return std::nullopt;
  }
  std::optional<std::string_view> entry = h264Entry(stbl);
  if (!entry) return std::nullopt;
  isH264 = true;
  Mp4VideoTrack track;
  // A visual sample entry: 24 bytes, the width and height, 50 more, then
  // its boxes.
  constexpr size_t kVisualEntryBytes = 78;
  Mp4Children config;
  if (entry->size() < kVisualEntryBytes ||
      !mp4ChildrenOf(entry->substr(kVisualEntryBytes), config)) {
    why = "its H.264 sample description is broken";
    return std::nullopt;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(entry->data());
  track.width = mp4Be16(p + 24);
  track.height = mp4Be16(p + 26);
  if (!config.has("avcC")) {
    why = "its H.264 track has no decoder configuration (avcC)";
    return std::nullopt;
  }
  track.avcC = std::string(config.first("avcC"));

  FieldReader mdhd(mdia.first("mdhd"));
  uint8_t version = 0;
  bool scaled = mdhd.u8(version) && mdhd.skip(3) && mdhd.skip(version == 1 ? 16 : 8) &&
                mdhd.u32(track.timeScale);
  if (!scaled || track.timeScale == 0) {
    why = "its H.264 track has no time scale (mdhd)";
    return std::nullopt;
  }
  if (!readStartShift(t.first("edts"), track.startShift, why)) return std::nullopt;

  SampleTables tables{stbl.first("stsz"), stbl.first("stts"), stbl.first("ctts"),
                      stbl.first("stsc"), stbl.first("stco"), stbl.first("co64"),
                      stbl.first("stss")};
  if (tables.stsz.data() == nullptr) {
    why = broken("it has no stsz box");
    return std::nullopt;
  }
  if (!readSizes(tables.stsz, fileBytes, track.samples, why) ||
      !readTimes(tables, track.samples, why) ||
      !readOffsets(tables, fileBytes, track.samples, why) ||
      !readSync(tables.stss, track.samples, why)) {
    return std::nullopt;
  }
  return track;
}

}  // namespace

std::optional<Mp4VideoTrack> readMp4Video(std::string_view bytes, std::string& why) {
  Mp4ReadAt read = mp4MemoryReader(bytes);
  Mp4Box b;
  if (!readMp4Box(read, 0, bytes.size(), b) || std::string_view(b.type) != "ftyp") {
    why = "not an MP4 file: it does not begin with a file type box";
    return std::nullopt;
  }
  std::string_view movie;
  bool fragments = false;
  for (uint64_t at = b.start + b.length; at < bytes.size(); at = b.start + b.length) {
    if (!readMp4Box(read, at, bytes.size(), b)) break;  // what follows is not read
    std::string_view type(b.type);
    if (type == "moov" && movie.data() == nullptr) movie = bytes.substr(b.start, b.length);
    fragments = fragments || type == "moof";
  }
  Mp4Children moov;
  if (movie.data() != nullptr && !mp4ChildrenOf(movie, moov)) {
    why = "not an MP4 file: its movie box is broken";
    return std::nullopt;
  }
  if (fragments || moov.has("mvex")) {
    why = "fragmented MP4 (movie fragments) is not read";
    return std::nullopt;
  }
  if (movie.data() == nullptr) {
    why = "not an MP4 file: no readable movie box";
    return std::nullopt;
  }
  for (const auto& [type, body] : moov.list) {
    if (type != "trak") continue;
    bool isH264 = false;
    std::optional<Mp4VideoTrack> track = readTrack(body, bytes.size(), isH264, why);
    if (isH264) return track;
  }
  why = "no H.264 video in the file";
  return std::nullopt;
}

}  // namespace nuko
