#pragma once

#include <cstdint>
#include <span>

#include "platform/scene/Reflection.h"

namespace nuko {

// How long a toast stays; the integer is what the activity receives.
enum class TextDuration : int32_t { MT_SHORT = 0, MT_LONG = 1 };

enum class TypeDevice : int32_t { TD_Tablet = 0, TD_Smartphone = 1 };

inline std::span<const EnumEntry> enumEntries(TextDuration) {
  static constexpr EnumEntry kEntries[] = {{"MT_SHORT", 0}, {"MT_LONG", 1}};
  return kEntries;
}

inline std::span<const EnumEntry> enumEntries(TypeDevice) {
  static constexpr EnumEntry kEntries[] = {{"TD_Tablet", 0}, {"TD_Smartphone", 1}};
  return kEntries;
}

}  // namespace nuko
