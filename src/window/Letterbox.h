#pragma once

#include "platform/core/Math.h"
#include "platform/device/ScreenMetrics.h"

namespace nuko {

// The runtime's screen in the window's pixels. The front end gives the
// runtime the window's own size before each frame, so this is one to one;
// only between a resize and the next frame (or for a screen forced on a
// window of another size) is the screen scaled to fit, centred.
struct Letterbox {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;
  float screenWidth = 0;
  float screenHeight = 0;

  static Letterbox fit(ScreenMetrics screen, int windowWidth, int windowHeight);
  Vec2 toWindow(Vec2 design) const {
    return {offsetX + design.x * scale, offsetY + design.y * scale};
  }
  Vec2 toDesign(Vec2 window) const {
    return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
  }
  // Whether a screen point lies on the screen (not on a bar).
  bool onScreen(Vec2 design) const;
};

}  // namespace nuko
