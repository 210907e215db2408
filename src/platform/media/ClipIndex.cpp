#include "platform/media/ClipIndex.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/media/SoundFile.h"

namespace nuko {

const ClipIndex::Entry* ClipIndex::find(const std::string& fileName) const {
  auto it = entries_.find(fileName);
  return it == entries_.end() ? nullptr : &it->second;
}

namespace {

// Whether a name is relative and every part of it (between '/') passes
// `ok`. (Asked of every entry as the app starts: no path is built.)
template <class Part>
bool relativeWithParts(std::string_view name, Part ok) {
  if (name.empty() || name.front() == '/') return false;
  for (size_t from = 0; from <= name.size();) {
    const size_t slash = std::min(name.find('/', from), name.size());
    if (!ok(name.substr(from, slash - from))) return false;
    from = slash + 1;
  }
  return true;
}

// Whether a file name of the index stays in its folder: no part is "..".
bool insideFolder(std::string_view name) {
  return relativeWithParts(name, [](std::string_view part) { return part != ".."; });
}

// Whether a name is as lexically_normal() leaves it: no empty, "." or ".."
// part.
bool plainName(std::string_view name) {
  return relativeWithParts(
      name, [](std::string_view part) { return !part.empty() && part != "." && part != ".."; });
}

// Reads an index as the content build writes it straight into its
// entries, without a document: each entry whole and in bounds, an object of
// whole numbers and the "sha256" string, every name and string without
// escapes or bytes past ASCII. False for anything else, which the document
// reader takes (and tells what is wrong with, or refuses entry by entry).
class QuickReader {
 public:
  explicit QuickReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool read(std::map<std::string, ClipIndex::Entry>& entries) {
    space();
    if (!take('{')) return false;
    space();
    if (take('}')) return rest();
    while (true) {
      std::string_view name;
      if (!string(name) || !colon()) return false;
      if (name == ClipIndex::kSealKey) {
        std::string_view seal;
        if (!string(seal)) return false;
      } else {
        ClipIndex::Entry e;
        if (!insideFolder(name) || !entry(e)) return false;
        if (!entries.emplace(std::string(name), std::move(e)).second) return false;
      }
      space();
      if (take(',')) {
        space();
        continue;
      }
      return take('}') && rest();
    }
  }

 private:
  bool entry(ClipIndex::Entry& e) {
    if (!take('{')) return false;
    space();
    enum Field { kFrames = 1, kRate = 2, kChannels = 4, kBytes = 8, kSha = 16, kMade = 32 };
    int seen = 0;
    uint64_t frames = 0, rate = 0, channels = 0, bytes = 0, made = 0;
    while (!take('}')) {
      std::string_view key;
      if (!string(key) || !colon()) return false;
      int field = 0;
      uint64_t* number = nullptr;
      if (key == "frames") {
        field = kFrames, number = &frames;
      } else if (key == "sampleRate") {
        field = kRate, number = &rate;
      } else if (key == "channels") {
        field = kChannels, number = &channels;
      } else if (key == "bytes") {
        field = kBytes, number = &bytes;
      } else if (key == "modifiedNs") {
        field = kMade, number = &made;
      } else if (key == "sha256") {
        field = kSha;
      }
      if (field == 0 || (seen & field)) return false;
      seen |= field;
      if (number) {
        if (!whole(*number)) return false;
      } else {
        std::string_view digest;
        if (!string(digest)) return false;
        e.sha256 = digest;
      }
      space();
      if (take(',')) {
        space();
        if (at_ < end_ && *at_ == '}') return false;
      } else if (at_ == end_ || *at_ != '}') {
        return false;
      }
    }
    if ((seen & (kFrames | kRate | kChannels | kBytes)) != (kFrames | kRate | kChannels | kBytes))
      return false;
    auto wide = [](uint64_t n) {
      return n > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(n);
    };
    if (soundOutOfBounds(wide(frames), wide(rate), wide(channels))) return false;
    e.frames = wide(frames);
    e.sampleRate = static_cast<int>(rate);
    e.channels = static_cast<int>(channels);
    e.bytes = bytes;
    if (seen & kMade) e.modifiedNs = wide(made);
    return true;
  }

  void space() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }
  bool take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }
  bool colon() {
    space();
    if (!take(':')) return false;
    space();
    return true;
  }
  // Nothing but white space after the document.
  bool rest() {
    space();
    return at_ == end_;
  }
  bool string(std::string_view& out) {
    if (!take('"')) return false;
    const char* from = at_;
    while (at_ < end_ && *at_ != '"') {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '\\' || c < 0x20 || c >= 0x80) return false;
      ++at_;
    }
    if (at_ == end_) return false;
    out = std::string_view(from, static_cast<size_t>(at_ - from));
    ++at_;
    return true;
  }
  // A whole number 0 or more as JSON writes it (no sign, fraction,
  // exponent or leading zero) that fits in 64 bits.
  bool whole(uint64_t& out) {
    const char* from = at_;
    out = 0;
    while (at_ < end_ && *at_ >= '0' && *at_ <= '9') {
      const uint64_t digit = static_cast<uint64_t>(*at_ - '0');
      if (out > (UINT64_MAX - digit) / 10) return false;
      out = out * 10 + digit;
      ++at_;
    }
    if (at_ == from || (*from == '0' && at_ - from > 1)) return false;
    return at_ == end_ || (*at_ != '.' && *at_ != 'e' && *at_ != 'E');
  }

  const char* at_;
  const char* end_;
};

}  // namespace

std::shared_ptr<ClipIndex> ClipIndex::loadAsset(ResourceStore& store, const std::string& folder,
                                                std::string& error) {
  std::string file = folder.empty() ? kFileName : folder + "/" + kFileName;
  auto text = store.readText(file, error);
  if (!text) return nullptr;
  return parse(*text, file, error);
}

std::shared_ptr<ClipIndex> ClipIndex::parse(std::string_view text, const std::string& file,
                                            std::string& error) {
  // Most of the time to start the app with an index of every language's
  // clips went into building its document.
  if (auto quick = std::make_shared<ClipIndex>(); QuickReader(text).read(quick->entries_)) {
    return quick;
  }
  auto doc = ResourceStore::parseJson(text, file, error);
  if (!doc) return nullptr;
  if (!doc->is_object()) {
    error = file + ": expected an object of clip files";
    return nullptr;
  }
  auto index = std::make_shared<ClipIndex>();
  for (auto& [name, v] : doc->items()) {
    if (name == kSealKey) continue;
    // An entry that is not whole is left out: its clip is measured from the file.
    if (!insideFolder(name)) {
      index->refused_.emplace(name, "the file name leaves the folder");
      continue;
    }
    if (!v.is_object()) {
      index->refused_.emplace(name, "expected an object");
      continue;
    }
    auto frames = v.find("frames");
    auto rate = v.find("sampleRate");
    auto channels = v.find("channels");
    auto bytes = v.find("bytes");
    if (frames == v.end() || rate == v.end() || channels == v.end() || bytes == v.end() ||
        !frames->is_number_unsigned() || !rate->is_number_unsigned() ||
        !channels->is_number_unsigned() || !bytes->is_number_unsigned()) {
      index->refused_.emplace(name,
                              "expected whole \"frames\", \"sampleRate\", \"channels\" and "
                              "\"bytes\", 0 or more");
      continue;
    }
    // Read wide and bounded, never truncated: 2^32+1 Hz is not 1 Hz.
    auto wide = [](const Json& j) {
      uint64_t n = j.get<uint64_t>();
      return n > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(n);
    };
    int64_t f = wide(*frames), r = wide(*rate), c = wide(*channels);
    if (auto bad = soundOutOfBounds(f, r, c)) {
      index->refused_.emplace(name, *bad);
      continue;
    }
    Entry e{f, static_cast<int>(r), static_cast<int>(c), bytes->get<uintmax_t>()};
    if (auto digest = v.find("sha256"); digest != v.end() && digest->is_string())
      e.sha256 = digest->get<std::string>();
    if (auto made = v.find("modifiedNs"); made != v.end() && made->is_number_unsigned())
      e.modifiedNs = wide(*made);
    index->entries_.emplace(name, e);
  }
  return index;
}

std::optional<ClipIndex::Entry> indexedClip(ResourceStore& store, const std::string& contentName,
                                            const std::filesystem::path& file) {
  std::string folder;
  std::string key;
  if (plainName(contentName)) {
    // Already as lexically_normal() gives it: split without building a path
    // (asked of every clip of every bank loaded).
    const size_t slash = contentName.find('/');
    if (slash != std::string::npos) {
      folder = contentName.substr(0, slash);
      key = contentName.substr(slash + 1);
    } else {
      key = contentName;
    }
  } else {
    std::filesystem::path name = std::filesystem::path(contentName).lexically_normal();
    key = name.generic_string();
    if (name.has_parent_path()) {
      folder = name.begin()->generic_string();
      key = name.lexically_relative(folder).generic_string();
    }
  }
  std::string indexName =
      folder.empty() ? ClipIndex::kFileName : folder + "/" + ClipIndex::kFileName;
  // Content without an index is measured clip by clip; asking first keeps
  // the missing index from being logged or retried as an error.
  auto index = store.loaded<ClipIndex>(folder);
  std::string error;
  if (!index && store.exists(indexName)) index = store.load<ClipIndex>(folder, error);
  if (!index) return std::nullopt;
  const ClipIndex::Entry* e = index->find(key);
  if (!e) return std::nullopt;
  // The size the lookup found it at, when the store has looked it up.
  std::error_code ec;
  const ResourceStore::FoundFile* found = store.find(contentName);
  uintmax_t size = found ? found->bytes : std::filesystem::file_size(file, ec);
  if (ec || size != e->bytes) return std::nullopt;
  return *e;
}

}  // namespace nuko
