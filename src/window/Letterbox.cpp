#include "window/Letterbox.h"

#include <algorithm>

#include "window/DesignSpace.h"

namespace nuko {

Letterbox Letterbox::fit(int windowWidth, int windowHeight) {
  Letterbox b;
  const float w = std::max(windowWidth, 1);
  const float h = std::max(windowHeight, 1);
  b.scale = std::min(w / DesignSpace::kWidth, h / DesignSpace::kHeight);
  b.offsetX = (w - DesignSpace::kWidth * b.scale) / 2;
  b.offsetY = (h - DesignSpace::kHeight * b.scale) / 2;
  return b;
}

bool Letterbox::onScreen(Vec2 d) {
  return d.x >= 0 && d.y >= 0 && d.x < DesignSpace::kWidth && d.y < DesignSpace::kHeight;
}

}  // namespace nuko
