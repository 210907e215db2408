#pragma once

// What the content build verified of the pictures under one top folder of
// the content, stored there as "pictures.json" ("pictures/pictures.json"):
// each picture that read whole, by its path in the folder, with the facts
// that tell `nuko check` it has not changed since (and need not be decoded
// again).
//   { "moon.png": { "width": 512, "height": 320, "bytes": 8545,
//                   "sha256": "6adf9e...", "modifiedNs": 1766664000123456789 } }

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Reflection.h"

namespace nuko {

class PictureIndex {
 public:
  static constexpr const char* kFileName = "pictures.json";

  struct Entry {
    int width = 0;
    int height = 0;
    uintmax_t bytes = 0;
    std::string sha256;      // of the bytes verified, lower-case hex
    int64_t modifiedNs = 0;  // the file's modification time when verified
  };

  // The index from its JSON text; nothing, with one error naming `name`,
  // when it is not an object. An entry that is not whole is left out: its
  // picture is decoded as if the index did not list it.
  static std::optional<PictureIndex> parse(const Json& doc, std::string_view name,
                                           std::string& error);

  // The entry of a picture by its path in this folder ("moon.png"), or nothing.
  const Entry* find(const std::string& fileName) const;

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace nuko
