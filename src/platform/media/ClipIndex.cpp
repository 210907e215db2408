#include "platform/media/ClipIndex.h"

#include <cstdint>
#include <filesystem>

#include "platform/media/SoundFile.h"

namespace nuko {

const ClipIndex::Entry* ClipIndex::find(const std::string& fileName) const {
  auto it = entries_.find(fileName);
  return it == entries_.end() ? nullptr : &it->second;
}

std::shared_ptr<ClipIndex> ClipIndex::loadAsset(ResourceStore& store, const std::string& folder,
                                                std::string& error) {
  std::string file = folder.empty() ? kFileName : folder + "/" + kFileName;
  auto doc = store.readJson(file, error);
  if (!doc) return nullptr;
  if (!doc->is_object()) {
    error = file + ": expected an object of clip files";
    return nullptr;
  }
  auto index = std::make_shared<ClipIndex>();
  for (auto& [name, v] : doc->items()) {
    // An entry that is not whole is left out: its clip is measured from the file.
    std::filesystem::path file(name);
    bool inside = file.is_relative() && !name.empty();
    for (const auto& part : file) inside = inside && part != "..";
    if (!inside) {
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
  std::filesystem::path name = std::filesystem::path(contentName).lexically_normal();
  std::string folder;
  std::string key = name.generic_string();
  if (name.has_parent_path()) {
    folder = name.begin()->generic_string();
    key = name.lexically_relative(folder).generic_string();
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
