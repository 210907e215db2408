/*
 * Fits the screen into the window with one scale for both axes, the smaller ratio, and centres it.
 */
#include "window/Letterbox.h"

#include <algorithm>

namespace nuko {

Letterbox Letterbox::fit(ScreenMetrics screen, int windowWidth, int windowHeight) {
  Letterbox b;
  // Sizes are held to at least 1, which keeps the scale above zero for toDesign() to divide by.
  const float w = static_cast<float>(std::max(windowWidth, 1));
  const float h = static_cast<float>(std::max(windowHeight, 1));
  b.screenWidth = static_cast<float>(std::max(screen.width, 1));
  b.screenHeight = static_cast<float>(std::max(screen.height, 1));
  b.scale = std::min(w / b.screenWidth, h / b.screenHeight);
  b.offsetX = (w - b.screenWidth * b.scale) / 2;
  // A 1280 x 720 screen in a 1280 x 800 window has scale 1 and offsetY 40.
  b.offsetY = (h - b.screenHeight * b.scale) / 2;
  return b;
}

bool Letterbox::onScreen(Vec2 d) const {
  return d.x >= 0 && d.y >= 0 && d.x < screenWidth && d.y < screenHeight;
}

}  // namespace nuko
