/*
 * Derives the enumerator names used in scene files from the engine's curve table, so the names are
 * not kept in a second list. Each curve name is copied with its first letter raised, then paired
 * with its index, which is also the enumerator's value.
 */
#include "tween/EaseType.h"

#include <array>

namespace nuko {

namespace {

// Enumerator names are the curve names with a capital first letter.
constexpr size_t kLongestName = 24;

struct EnumNames {
  std::array<std::array<char, kLongestName>, kEaseTypeCount> text{};
  std::array<EnumEntry, kEaseTypeCount> entries{};
};

constexpr std::array<std::array<char, kLongestName>, kEaseTypeCount> capitalised() {
  std::array<std::array<char, kLongestName>, kEaseTypeCount> out{};
  for (size_t i = 0; i < kEaseTypeCount; ++i) {
    std::string_view name = kCurves[i].name;
    // Copies at most 23 characters, so the zero-filled last one remains as the terminator.
    for (size_t k = 0; k < name.size() && k + 1 < kLongestName; ++k) out[i][k] = name[k];
    // "easeInQuad" becomes "EaseInQuad".
    if (out[i][0] >= 'a' && out[i][0] <= 'z') out[i][0] = static_cast<char>(out[i][0] - 'a' + 'A');
  }
  return out;
}

constexpr auto kEnumText = capitalised();

const std::array<EnumEntry, kEaseTypeCount> kEntries = [] {
  std::array<EnumEntry, kEaseTypeCount> e{};
  for (size_t i = 0; i < kEaseTypeCount; ++i) e[i] = {kEnumText[i].data(), static_cast<int32_t>(i)};
  return e;
}();

}  // namespace

std::span<const EnumEntry> enumEntries(EaseType) {
  return kEntries;
}

}  // namespace nuko
