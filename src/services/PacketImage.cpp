#include "services/PacketImage.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {


void PacketImage::describe(ClassBuilder<PacketImage>& b) {
  b.kind("PacketImage");
  b.needs<UiRect>();
  b.field("frameData", &PacketImage::frameData);
  b.method<&PacketImage::SetPosition>("SetPosition");
  b.method<&PacketImage::setTexturePackerByName>("setTexturePacker");
}

void PacketImage::onCreated() {
  ImageView::onCreated();
  rect = node().getComponent<UiRect>();
  fillTables();
}

// A table that repeats a name is a content error; the later frame wins, as
// it does in SetPosition, so both ways of placing the image agree.
void PacketImage::fillTables() {
  if (!frameData) return;
  for (const FrameData& f : frameData->frames) {
    spriteSourceSize.insert_or_assign(f.name, f.spriteSourceSize);
    sourceSize.insert_or_assign(f.name, f.sourceSize);
  }
}

bool PacketImage::applyLayout(const std::string& name) {
  auto it = spriteSourceSize.find(name);
  if (it == spriteSourceSize.end()) return false;
  // The base image may refresh before onCreated (a sprite set on a node not
  // yet in the world): the rectangle is not bound then.
  if (!rect) return true;
  const Rect& r = it->second;
  rect->setAnchoredPosition({r.x, r.y});
  rect->setSizeDelta({r.width, r.height});
  return true;
}

void PacketImage::markAllDirty() {
  ImageView::markAllDirty();
  const SpriteRef& shown = displayedSprite();
  if (!shown || !spriteSourceSize.contains(shown->name())) return;
  isTexturePackerReplace = false;
  applyLayout(shown->name());
}

void PacketImage::onAnimationApplied() {
  ImageView::onAnimationApplied();
  // The animation writes the sprite, not the override: the assigned
  // sprite's frame is the one to show.
  const SpriteRef& assigned = sprite();
  if (!assigned || !spriteSourceSize.contains(assigned->name())) return;
  isTexturePackerReplace = false;
  applyLayout(assigned->name());
}

void PacketImage::SetPosition() {
  if (!rect) rect = node().getComponent<UiRect>();
  rect->setAnchorMin({0, 1});
  rect->setAnchorMax({0, 1});
  rect->setPivot({0, 1});
  if (!frameData || !sprite()) return;
  for (const FrameData& f : frameData->frames) {
    if (f.name != sprite()->name()) continue;
    rect->setAnchoredPosition({f.spriteSourceSize.x, f.spriteSourceSize.y});
    rect->setSizeDelta({f.spriteSourceSize.width, f.spriteSourceSize.height});
  }
}

void PacketImage::setTexturePacker(std::shared_ptr<const TexturePackerFrame> packer) {
  frameData = std::move(packer);
  spriteSourceSize.clear();
  sourceSize.clear();
  fillTables();
  isTexturePackerReplace = true;
}

void PacketImage::setTexturePackerByName(const std::string& assetName) {
  std::string error;
  auto packer = runtime().resources().load<TexturePackerFrame>(assetName, error);
  if (!packer) {
    // A table that does not load changes nothing.
    runtime().log().error("PacketImage on " + node().path() + ": " + error);
    return;
  }
  setTexturePacker(std::move(packer));
}

}  // namespace nuko
