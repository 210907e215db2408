#pragma once

#include <cstdint>
#include <span>

#include "platform/scene/Reflection.h"
#include "platform/tween/LoopMode.h"

namespace nuko {

// The loop mode authored on a tween component; its value indexes the
// engine's loop mode names.
enum class LoopType : int32_t { None, Loop, PingPong };

inline constexpr size_t kLoopTypeCount = 3;

static_assert(kLoopModeNames.size() == kLoopTypeCount);
static_assert(static_cast<size_t>(LoopMode::PingPong) == static_cast<size_t>(LoopType::PingPong));

// Scene files name the enumerators ("PingPong"); any other name fails the load.
std::span<const EnumEntry> enumEntries(LoopType);

}  // namespace nuko
