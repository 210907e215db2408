#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Asset.h"

namespace nuko {

class ResourceStore;

// A named picture (or a piece of a packed sheet) shown by an ImageView.
// Scenes name a sprite by its content name, e.g. "sprites/moon":
// - "sprites/moon.json", when present, describes it:
//   {"name": "moon", "size": [w, h], "rect": [x, y, w, h], "pivot": [x, y],
//    "picture": "pictures/sheet.png"}, every key optional but a size or a
//   picture; its name defaults to the file's stem, its rect to the whole
//   size, its pivot to the centre. The picture file may be missing (headless
//   content ships without pictures) when a size is given.
// - otherwise "sprites/moon.png", whose header gives the size.
class Sprite : public Asset {
 public:
  // The name that packed-sheet tables match, exactly and with case.
  const std::string& name() const { return name_; }
  // The sprite's rectangle in its picture, in pixels.
  Rect rect() const { return rect_; }
  Vec2 size() const { return {rect_.width, rect_.height}; }
  Vec2 pivot() const { return pivot_; }
  // The picture file (content name), empty when there is none.
  const std::string& picture() const { return picture_; }

  // A sprite made in code (tests, generated content).
  static std::shared_ptr<Sprite> make(std::string name, Vec2 size);
  // What a scene gets for a sprite whose picture is missing or unreadable:
  // an empty one, no picture, size 0.
  static std::shared_ptr<Sprite> standIn(const std::string& name);

  static std::shared_ptr<Sprite> loadAsset(ResourceStore& store, const std::string& name,
                                           std::string& error);

 private:
  std::string name_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  std::string picture_;
};

}  // namespace nuko
