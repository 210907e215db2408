#pragma once

#include <cstdint>
#include <span>

#include "platform/scene/Reflection.h"
#include "platform/tween/Easing.h"

namespace nuko {

// The easing curve authored on a tween component; its value indexes the
// engine's curve table (which also holds "punch", a curve no component
// authors, after these).
enum class EaseType : int32_t {
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic,
  EaseInQuart,
  EaseOutQuart,
  EaseInOutQuart,
  EaseInQuint,
  EaseOutQuint,
  EaseInOutQuint,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseInExpo,
  EaseOutExpo,
  EaseInOutExpo,
  EaseInCirc,
  EaseOutCirc,
  EaseInOutCirc,
  Linear,
  Spring,
  EaseInBounce,
  EaseOutBounce,
  EaseInOutBounce,
  EaseInBack,
  EaseOutBack,
  EaseInOutBack,
  EaseInElastic,
  EaseOutElastic,
  EaseInOutElastic,
};

inline constexpr size_t kEaseTypeCount = 32;

// Each enumerator sits at its curve's place in the table.
static_assert(kCurves[static_cast<size_t>(EaseType::EaseInQuad)].name == "easeInQuad");
static_assert(kCurves[static_cast<size_t>(EaseType::Linear)].name == "linear");
static_assert(kCurves[static_cast<size_t>(EaseType::Spring)].name == "spring");
static_assert(kCurves[static_cast<size_t>(EaseType::EaseInBounce)].name == "easeInBounce");
static_assert(kCurves[static_cast<size_t>(EaseType::EaseInOutElastic)].name == "easeInOutElastic");
static_assert(kCurves[kEaseTypeCount].name == "punch");

// Scene files name the enumerators ("EaseOutBack"); any other name fails the load.
std::span<const EnumEntry> enumEntries(EaseType);

}  // namespace nuko
