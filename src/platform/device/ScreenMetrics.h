#pragma once

namespace nuko {

// The screen as it is now: it follows the orientation, so width and height
// swap when the device turns.
struct ScreenMetrics {
  int width = 1080;
  int height = 1920;
  // Dots per inch; 0 when the device reports none.
  float dpi = 420;
  friend bool operator==(ScreenMetrics, ScreenMetrics) = default;
};

}  // namespace nuko
