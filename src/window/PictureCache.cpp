#include "window/PictureCache.h"

#include <fmt/format.h>

#include <cstring>
#include <vector>

#include "platform/io/PictureFile.h"
#include "window/PngPixels.h"

namespace nuko {

PictureCache::~PictureCache() {
  for (auto& [name, t] : pictures_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  for (auto& [id, v] : videos_) {
    if (v.texture.texture) SDL_DestroyTexture(v.texture.texture);
  }
}

const CachedTexture& PictureCache::picture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it == pictures_.end()) it = pictures_.emplace(name, load(name)).first;
  return it->second;
}

const AlphaMask& PictureCache::alphaMask(const std::string& name) {
  auto it = masks_.find(name);
  if (it != masks_.end()) return it->second;
  AlphaMask m;
  // Read as the picture itself is: through the confined access, its size
  // bounded before decoding; what cannot be read has no opaque pixel.
  std::string error;
  auto bytes = content_.readBytes(name, error);
  if (!bytes || !readPngSize(*bytes, name, error)) {
    return masks_.emplace(name, std::move(m)).first->second;
  }
  PngPixels pixels;
  if (decodePngPixels(*bytes, pixels, error)) {
    m.width = pixels.width;
    m.height = pixels.height;
    m.alpha.resize(pixels.argb.size());
    for (size_t i = 0; i < pixels.argb.size(); ++i) {
      m.alpha[i] = static_cast<uint8_t>(pixels.argb[i] >> 24);
    }
  }
  return masks_.emplace(name, std::move(m)).first->second;
}

CachedTexture PictureCache::load(const std::string& name) {
  std::string error;
  auto bytes = content_.readBytes(name, error);
  // The size is bounded before the decoder allocates anything for it.
  if (!bytes || !readPngSize(*bytes, name, error)) {
    log_.error(fmt::format("window: picture {}; it shows nothing", error));
    return {};
  }
  PngPixels pixels;
  if (!decodePngPixels(*bytes, pixels, error)) {
    log_.error(fmt::format("window: picture {}: {}; it shows nothing", name, error));
    return {};
  }
  const int w = pixels.width;
  const int h = pixels.height;
  SDL_Texture* t =
      SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    log_.error(fmt::format("window: picture {}: {}", name, SDL_GetError()));
    return {};
  }
  SDL_UpdateTexture(t, nullptr, pixels.argb.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return {t, w, h};
}

const CachedTexture& PictureCache::video(VideoStreamId stream, const VideoPicture& picture) {
  VideoTexture& v = videos_[stream];
  v.used = true;
  if (v.texture.texture &&
      (v.texture.width != picture.width || v.texture.height != picture.height)) {
    SDL_DestroyTexture(v.texture.texture);
    v.texture = {};
  }
  if (!v.texture.texture && picture.width > 0 && picture.height > 0) {
    SDL_Texture* t = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      v.texture = {t, picture.width, picture.height};
      v.version = picture.version - 1;
    }
  }
  if (v.texture.texture && v.version != picture.version &&
      picture.rgba.size() >= static_cast<size_t>(picture.width) * picture.height * 4) {
    SDL_UpdateTexture(v.texture.texture, nullptr, picture.rgba.data(), picture.width * 4);
    v.version = picture.version;
  }
  return v.texture;
}

void PictureCache::endFrame() {
  for (auto it = videos_.begin(); it != videos_.end();) {
    if (!it->second.used) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = videos_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace nuko
