/*
 * Describes the frame table and its records field by field, under the names by which authored data
 * refers to them.
 */
#include "services/TexturePackerFrame.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {


void FrameData::describe(RecordBuilder<FrameData>& b) {
  b.field("name", &FrameData::name);
  b.field("spriteSourceSize", &FrameData::spriteSourceSize);
  b.field("sourceSize", &FrameData::sourceSize);
}

void TexturePackerFrame::describe(ClassBuilder<TexturePackerFrame>& b) {
  b.kind("TexturePackerFrame");
  b.field("frames", &TexturePackerFrame::frames);
}

}  // namespace nuko
