/*
 * Finds a curve's index in kCurves by scanning for its exact name.
 */
#include "platform/tween/Easing.h"

namespace nuko {

std::optional<size_t> findCurve(std::string_view name) {
  for (size_t i = 0; i < kCurves.size(); ++i) {
    if (kCurves[i].name == name) return i;
  }
  return std::nullopt;
}

}  // namespace nuko
