#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nuko {

// What a tween does at the end of a cycle. The names are those requests use,
// in this order.
enum class LoopMode : uint8_t { Once, Loop, PingPong };

inline constexpr std::array<std::string_view, 3> kLoopModeNames{"none", "loop", "pingPong"};

inline std::optional<LoopMode> findLoopMode(std::string_view name) {
  for (size_t i = 0; i < kLoopModeNames.size(); ++i) {
    if (kLoopModeNames[i] == name) return static_cast<LoopMode>(i);
  }
  return std::nullopt;
}

}  // namespace nuko
