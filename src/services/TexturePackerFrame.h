#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Reflection.h"

namespace nuko {

// One sprite of a packed sheet: where its trimmed piece goes in the full,
// untrimmed picture.
struct FrameData {
  std::string name;  // matched exactly, with case, against sprite names
  Rect spriteSourceSize;
  Vec2 sourceSize;  // carried in the tables, not used for layout

  static void describe(RecordBuilder<FrameData>& b);
};

// The frame table of a packed sheet, authored as a data asset.
class TexturePackerFrame : public DataAssetOf<TexturePackerFrame> {
 public:
  std::vector<FrameData> frames;

  static void describe(ClassBuilder<TexturePackerFrame>& b);
};

}  // namespace nuko
