/*
 * Reads the content build's picture records from JSON into a map that answers lookups by picture
 * path. An entry missing a field, or holding one of the wrong kind or range, is dropped without an
 * error, so only a document that is not an object fails the whole parse.
 */
#include "host/checks/PictureIndex.h"

#include <fmt/format.h>

namespace nuko {

std::optional<PictureIndex> PictureIndex::parse(const Json& doc, std::string_view name,
                                                std::string& error) {
  if (!doc.is_object()) {
    error = fmt::format("{}: expected an object of picture files", name);
    return std::nullopt;
  }
  PictureIndex index;
  for (const auto& item : doc.items()) {
    // Named, not bound: a lambda below reads the entry.
    const std::string& file = item.key();
    const Json& v = item.value();
    if (!v.is_object()) continue;
    // Gives nothing for a missing, negative, fractional or too large number. The limits keep the
    // casts below from overflowing: a width of 2147483648 is over INT32_MAX, so its entry is
    // skipped.
    auto whole = [&](const char* key, uint64_t most) -> std::optional<uint64_t> {
      auto it = v.find(key);
      if (it == v.end() || !it->is_number_unsigned()) return std::nullopt;
      const uint64_t n = it->get<uint64_t>();
      return n <= most ? std::optional(n) : std::nullopt;
    };
    auto width = whole("width", INT32_MAX), height = whole("height", INT32_MAX);
    auto bytes = whole("bytes", UINTMAX_MAX), made = whole("modifiedNs", INT64_MAX);
    auto digest = v.find("sha256");
    if (!width || !height || !bytes || !made || digest == v.end() || !digest->is_string()) continue;
    index.entries_.emplace(file, Entry{static_cast<int>(*width), static_cast<int>(*height), *bytes,
                                       digest->get<std::string>(), static_cast<int64_t>(*made)});
  }
  return index;
}

// The pointer leads into the map, so it must not outlive the index.
const PictureIndex::Entry* PictureIndex::find(const std::string& fileName) const {
  auto it = entries_.find(fileName);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace nuko
