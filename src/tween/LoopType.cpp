/*
 * Supplies the loop mode names for scene files, numbered as in the enum.
 */
#include "tween/LoopType.h"

#include <array>

namespace nuko {

std::span<const EnumEntry> enumEntries(LoopType) {
  static constexpr std::array<EnumEntry, kLoopTypeCount> kEntries{{
      {"None", 0},
      {"Loop", 1},
      {"PingPong", 2},
  }};
  return kEntries;
}

}  // namespace nuko
