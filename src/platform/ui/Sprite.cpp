/*
 * Builds sprites, either in code or from content files. Loading tries the JSON description first
 * and falls back to a PNG of the same name, reading only the head of the picture to learn its
 * size. A failed load returns null with the reason in `error`, and the half-filled sprite is
 * dropped.
 */
#include "platform/ui/Sprite.h"

#include <filesystem>

#include "platform/io/PictureFile.h"
#include "platform/scene/ResourceStore.h"

namespace nuko {
namespace {

// On failure `out` may already hold some of the numbers, so callers must give up the target when
// this returns false.
bool readNumbers(const Json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::make(std::string name, Vec2 size) {
  auto s = std::make_shared<Sprite>();
  s->name_ = std::move(name);
  s->rect_ = {0, 0, size.x, size.y};
  return s;
}

std::shared_ptr<Sprite> Sprite::standIn(const std::string& name) {
  // Only the last path part is kept: "sprites/moon" becomes "moon".
  return make(std::filesystem::path(name).filename().string(), {0, 0});
}

std::shared_ptr<Sprite> Sprite::loadAsset(ResourceStore& store, const std::string& name,
                                          std::string& error) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name_ = std::filesystem::path(name).filename().string();
  std::string jsonName = name + ".json";
  if (!store.exists(jsonName)) {
    std::string pngName = name + ".png";
    // Resolving comes before the existence check, so a name the store refuses keeps the store's
    // own error instead of "no sprite".
    if (!store.resolve(pngName, error)) return nullptr;
    if (!store.exists(pngName)) {
      error = "no sprite \"" + name + "\" (" + jsonName + " or " + pngName + ")";
      return nullptr;
    }
    auto head = store.readBytes(pngName, error, kPngHeadBytes);
    if (!head) return nullptr;
    auto size = readPngSize(*head, pngName, error);
    if (!size) return nullptr;
    sprite->rect_ = {0, 0, static_cast<float>(size->width), static_cast<float>(size->height)};
    sprite->picture_ = pngName;
    return sprite;
  }

  auto json = store.readJson(jsonName, error);
  if (!json) return nullptr;
  // Returns nullptr so that each failing check can set the message and leave in one statement.
  auto fail = [&](const std::string& what) {
    error = jsonName + ": " + what;
    return nullptr;
  };
  if (!json->is_object()) return fail("expected an object");
  bool sized = false;
  for (auto it = json->begin(); it != json->end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "name") {
      if (!v.is_string()) return fail("/name: expected a string");
      sprite->name_ = v.get<std::string>();
    } else if (key == "size") {
      float s[2];
      if (!readNumbers(v, s, 2) || s[0] < 0 || s[1] < 0) {
        return fail("/size: expected [width, height]");
      }
      // An authored rect wins over size whichever key comes first; size is still checked.
      if (!json->contains("rect")) sprite->rect_ = {0, 0, s[0], s[1]};
      sized = true;
    } else if (key == "rect") {
      // Writes four floats starting at x, so Rect must keep x, y, width and height adjacent and in
      // this order.
      if (!readNumbers(v, &sprite->rect_.x, 4) || sprite->rect_.width < 0 ||
          sprite->rect_.height < 0) {
        return fail("/rect: expected [x, y, width, height]");
      }
      sized = true;
    } else if (key == "pivot") {
      if (!readNumbers(v, &sprite->pivot_.x, 2)) return fail("/pivot: expected [x, y]");
    } else if (key == "picture") {
      if (!v.is_string()) return fail("/picture: expected a content name");
      sprite->picture_ = v.get<std::string>();
    } else {
      // Unknown keys are errors, so a misspelt key fails the load instead of being ignored.
      return fail("/" + key + ": no such key");
    }
  }
  // The picture is read later, by whatever draws it: its name must stay
  // inside the content folder whether or not a size is authored.
  if (!sprite->picture_.empty()) {
    // The reason is collected apart from `error`, because fail() puts the JSON file's name in
    // front of it.
    std::string why;
    if (!store.resolve(sprite->picture_, why)) return fail("/picture: " + why);
  }
  if (!sized) {
    // Without an authored size, the picture must be there to give one.
    if (sprite->picture_.empty()) return fail("a sprite needs a size or a picture");
    std::string why;
    auto head = store.readBytes(sprite->picture_, why, kPngHeadBytes);
    // When the read fails, `why` already holds the reason and the size stays empty, so one check
    // covers both failures.
    auto size = head ? readPngSize(*head, sprite->picture_, why) : std::nullopt;
    if (!size) return fail(why);
    sprite->rect_ = {0, 0, static_cast<float>(size->width), static_cast<float>(size->height)};
  }
  return sprite;
}

}  // namespace nuko
