#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Asset.h"
#include "platform/scene/ResourceStore.h"

namespace nuko {

// What the content build measured of the clips under one top folder of the
// content, stored there as "clips.json" ("voice/clips.json" for every
// language's narration): a clip's length is known without opening its file.
// An entry counts only while the file still has the size it was measured at.
//   { "en/s2_f0.wav": { "frames": 22050, "sampleRate": 22050, "channels": 1, "bytes": 44144,
//                       "sha256": "9f86d0...", "modifiedNs": 1766664000123456789 },
//     ":sha256": "3c1a7e..." }
class ClipIndex : public Asset {
 public:
  static constexpr const char* kFileName = "clips.json";
  // The member holding the index's seal, the SHA-256 of its own text, which
  // the checks read to know it is as the build wrote it. No clip is named
  // so: a content name holds no ':'.
  static constexpr const char* kSealKey = ":sha256";

  struct Entry {
    int64_t frames = 0;
    int sampleRate = 0;
    int channels = 0;
    uintmax_t bytes = 0;
    // The SHA-256 (hex) of the file as the content build made it; empty
    // in an index that does not say.
    std::string sha256;
    // The file's modification time (nanoseconds since 1970) when the build
    // took its SHA-256; 0 in an index that does not say.
    int64_t modifiedNs = 0;
  };

  // The entry of a file by its path in this folder ("en/s2_f0.wav"), or nothing.
  const Entry* find(const std::string& fileName) const;
  const std::map<std::string, Entry>& entries() const { return entries_; }
  // Entries left out, by file, with why: their clips are measured from the
  // file instead, and `nuko check` reports them.
  const std::map<std::string, std::string>& refused() const { return refused_; }

  // Loads "<folder>/clips.json" by its folder's content name ("voice").
  static std::shared_ptr<ClipIndex> loadAsset(ResourceStore& store, const std::string& folder,
                                              std::string& error);
  // The index of the text of the file `file`; nothing, with `error`, when
  // it is not an index at all.
  static std::shared_ptr<ClipIndex> parse(std::string_view text, const std::string& file,
                                          std::string& error);

 private:
  std::map<std::string, Entry> entries_;
  std::map<std::string, std::string> refused_;
};

// The measured facts of the clip file at `contentName`, when the index of
// its top folder lists it with the size the file has now; nothing otherwise.
std::optional<ClipIndex::Entry> indexedClip(ResourceStore& store, const std::string& contentName,
                                            const std::filesystem::path& file);

}  // namespace nuko
