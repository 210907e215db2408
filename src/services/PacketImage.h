#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiRect.h"
#include "services/TexturePackerFrame.h"

namespace nuko {

// An image of trimmed sprites from a packed sheet: whenever its sprite
// changes it moves and resizes its own rectangle to the trimmed piece's
// place and size, so that a sequence of trimmed frames stays aligned as if
// each were the full picture.
class PacketImage : public ComponentOf<PacketImage, ImageView> {
 public:
  static void describe(ClassBuilder<PacketImage>& b);

  std::shared_ptr<const TexturePackerFrame> frameData;
  Ref<UiRect> rect;
  std::unordered_map<std::string, Rect> spriteSourceSize;
  std::unordered_map<std::string, Vec2> sourceSize;
  bool isTexturePackerReplace = false;

  void onCreated() override;
  void markAllDirty() override;
  void onAnimationApplied() override;

  // Anchors the image at its parent's top-left corner and places it from
  // the frame list itself (the last frame of the sprite's name wins).
  void SetPosition();
  // Replaces the frame table; the next refresh that finds the current
  // sprite in it moves the image.
  void setTexturePacker(std::shared_ptr<const TexturePackerFrame> packer);

 private:
  // For scene events: the table by content name ("data/sheet").
  void setTexturePackerByName(const std::string& assetName);
  void fillTables();
  // Returns whether the name is in the table (and the layout was applied).
  bool applyLayout(const std::string& name);
};

}  // namespace nuko
