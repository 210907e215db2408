#pragma once

#include "platform/core/Math.h"

namespace nuko {

// The design screen scaled to fit a window of any size, centred, with bars
// on the two sides that are left over.
struct Letterbox {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;

  static Letterbox fit(int windowWidth, int windowHeight);
  Vec2 toWindow(Vec2 design) const {
    return {offsetX + design.x * scale, offsetY + design.y * scale};
  }
  Vec2 toDesign(Vec2 window) const {
    return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
  }
  // Whether a design point lies on the design screen (not on a bar).
  static bool onScreen(Vec2 design);
};

}  // namespace nuko
