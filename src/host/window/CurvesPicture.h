#pragma once

#include <string>

namespace nuko {

// Draws every easing curve into the PNG `file`; the exit status of
// `nuko curves --png` (1, with one message, when it cannot be written).
int drawCurvesPicture(const std::string& file);

}  // namespace nuko
