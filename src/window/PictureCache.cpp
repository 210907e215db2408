/*
 * Holds the content's pictures and the video streams' latest pictures as textures of one SDL
 * renderer, weighing memory against decoding and scaling again. A frame asks picture() for an
 * entry, then draws from a copy given by scaled() or, after whole(), from the entry's own texture;
 * endFrame() closes it by parking, dropping and clearing the use marks. Scaled copies are keyed by
 * the address of their picture's entry, so they must go before that entry does. A failed load
 * stays as an empty entry, which keeps its file from being read and logged again.
 */
#include "window/PictureCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/io/PictureFile.h"
#include "window/LinearScaler.h"
#include "window/PngPixels.h"

namespace nuko {

namespace {

// The longest run of rows, from the top, whose every pixel (ARGB) is opaque;
// rows are `pitch` bytes apart.
std::pair<int, int> opaqueRows(const uint32_t* pixels, size_t pitch, int width, int height) {
  // The loop runs one step past the last row: y == height counts as not opaque without being read,
  // and so closes a run that reaches the bottom. With rows 2 to 4 opaque out of 6, `from` moves to
  // 2, and y = 5 closes the run as {2, 5}. Of equal runs the upper one wins; with no opaque row
  // the result is {0, 0}.
  int bestFrom = 0, bestTo = 0;
  for (int y = 0, from = 0; y <= height; ++y) {
    bool opaque = y < height;
    const auto* row = reinterpret_cast<const uint32_t*>(
        reinterpret_cast<const unsigned char*>(pixels) + static_cast<size_t>(y) * pitch);
    for (int x = 0; opaque && x < width; ++x) opaque = (row[x] >> 24) == 255;
    if (opaque) continue;
    if (y - from > bestTo - bestFrom) bestFrom = from, bestTo = y;
    from = y + 1;
  }
  return {bestFrom, bestTo};
}

}  // namespace

// If the renderer cannot be asked, software_ stays false, and then nothing is ever parked.
PictureCache::PictureCache(SDL_Renderer& renderer, const ResourceStore& content, Log& log)
    : renderer_(renderer), content_(content), log_(log) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(&renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// SDL destroys a renderer's textures along with it, so the cache must go before its renderer does.
PictureCache::~PictureCache() {
  for (auto& [name, p] : pictures_) {
    if (p.texture.texture) SDL_DestroyTexture(p.texture.texture);
  }
  for (auto& [id, v] : videos_) {
    if (v.texture.texture) SDL_DestroyTexture(v.texture.texture);
  }
  for (auto& [key, copy] : scaled_) {
    if (copy.texture.texture) SDL_DestroyTexture(copy.texture.texture);
  }
}

// The reference stays good while other entries come and go, since an unordered_map does not move
// its elements, but it ends when the entry itself is dropped.
const CachedTexture& PictureCache::picture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it == pictures_.end()) it = pictures_.emplace(name, Picture{load(name, software_)}).first;
  // Zero marks it as asked for in this frame, which spares it from dropUnseenLarge().
  it->second.unseenFrames = 0;
  return it->second.texture;
}

// Needs picture() to have been called for this picture in the same frame: load() drops every large
// entry with unseenFrames above zero, which could otherwise be this very one. The reload is
// written into the same entry, so the caller's reference and the keys of its copies stay valid. If
// it fails, the entry is left empty and no longer parked.
bool PictureCache::whole(const CachedTexture& picture) {
  if (software_ && large(picture.width, picture.height) && picture.still)
    drawnWhole_.push_back(&picture);
  if (!picture.parked) return picture.texture != nullptr;
  auto* entry = entryOf(picture);
  if (!entry) return false;
  entry->second.texture = load(entry->first, false);
  return entry->second.texture.texture != nullptr;
}

std::pair<const std::string, PictureCache::Picture>* PictureCache::entryOf(
    const CachedTexture& picture) {
  // Compared by address, not by contents: a copy of a CachedTexture is not found.
  for (auto& entry : pictures_) {
    if (&entry.second.texture == &picture) return &entry;
  }
  return nullptr;
}

// An unreadable file is cached too, as a 0 x 0 mask, so each name is read once. Masks are kept
// apart from the pictures and endFrame() does not drop them.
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
      // Alpha is the top byte of an ARGB word: 0x80FF0000 gives 128.
      m.alpha[i] = static_cast<uint8_t>(pixels.argb[i] >> 24);
    }
  }
  return masks_.emplace(name, std::move(m)).first->second;
}

CachedTexture PictureCache::load(const std::string& name, bool park) {
  std::string error;
  auto bytes = content_.readBytes(name, error);
  // The size is bounded before the decoder allocates anything for it.
  std::optional<PictureSize> size;
  if (!bytes || !(size = readPngSize(*bytes, name, error))) {
    log_.error(fmt::format("window: picture {}; it shows nothing", error));
    return {};
  }
  const int w = size->width;
  const int h = size->height;
  // Done before the new texture is created, so that the old pixels are freed first. 1024 x 1024 is
  // just large, 1024 x 1023 is not.
  if (large(w, h)) dropUnseenLarge();
  if (large(w, h) && park) {
    CachedTexture parked{nullptr, w, h};
    parked.still = parked.parked = true;
    return parked;
  }
  // Decoded where the pixels are to stay, never held twice at once: in the
  // software renderer's texture itself (locking it hands out its surface);
  // elsewhere into memory of its own, uploaded once, as a GPU renderer would
  // keep a copy of a streaming texture's pixels besides its own.
  SDL_Texture* t =
      SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                        software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    log_.error(fmt::format("window: picture {}: {}; it shows nothing", name, SDL_GetError()));
    return {};
  }
  std::vector<uint32_t> own;
  void* pixels = nullptr;
  // This pitch is for `own`; a lock replaces it with the texture's, which may be wider than w * 4.
  // Decoding and opaqueRows() must both use whichever holds.
  int pitch = w * 4;
  if (!software_) {
    own.resize(static_cast<size_t>(w) * h);
    pixels = own.data();
  } else if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
    error = SDL_GetError();
    pixels = nullptr;
  }
  // With null pixels the decoder is not called, so the error of a failed lock is the one logged.
  bool made = pixels && decodePngInto(*bytes, w, h, static_cast<uint32_t*>(pixels),
                                      static_cast<size_t>(pitch), error);
  CachedTexture picture{t, w, h};
  // Must come before the unlock, after which the locked pixels may not be read.
  if (made) {
    std::tie(picture.opaqueFrom, picture.opaqueTo) =
        opaqueRows(static_cast<const uint32_t*>(pixels), static_cast<size_t>(pitch), w, h);
  }
  if (software_ && pixels) SDL_UnlockTexture(t);
  if (made && !own.empty() && SDL_UpdateTexture(t, nullptr, own.data(), pitch) != 0) {
    error = SDL_GetError();
    made = false;
  }
  if (!made) {
    SDL_DestroyTexture(t);
    log_.error(fmt::format("window: picture {}: {}; it shows nothing", name, error));
    return {};
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  picture.still = true;
  return picture;
}

void PictureCache::dropUnseenLarge() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    const CachedTexture& t = it->second.texture;
    // Entries that show nothing are kept, so their error is not logged again.
    if (it->second.unseenFrames > 0 && t.shows() && large(t.width, t.height)) {
      dropScaled(&t);
      if (t.texture) SDL_DestroyTexture(t.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

void PictureCache::dropScaled(const CachedTexture* picture) {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->first.picture != picture) {
      ++it;
      continue;
    }
    // Only copies with a texture were counted in scaledPixels_; the empty placeholders scaled()
    // leaves are erased without subtracting.
    if (CachedTexture& t = it->second.texture; t.texture) {
      SDL_DestroyTexture(t.texture);
      scaledPixels_ -= static_cast<int64_t>(t.width) * t.height;
    }
    it = scaled_.erase(it);
  }
}

// Covers the same fields as ScaledKey's ==, as equal keys must hash alike. Multiplying before each
// xor makes the order of the numbers count.
size_t PictureCache::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = std::hash<const void*>{}(k.picture);
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

const CachedTexture* PictureCache::scaled(const CachedTexture& picture, const SDL_Rect& part,
                                          int width, int height) {
  if (!picture.shows() || !picture.still || width <= 0 || height <= 0) return nullptr;
  auto [it, first] =
      scaled_.try_emplace(ScaledKey{&picture, part.x, part.y, part.w, part.h, width, height});
  ScaledCopy& copy = it->second;
  // Marked even when null is returned: the empty entry then outlives this endFrame(), and the next
  // request for the same key finds it and may make the copy.
  copy.used = true;
  if (copy.texture.texture) return &copy.texture;
  // The copies together hold at most twice the window's pixels: the
  // background and the larger pictures drawn first.
  auto fits = [&] {
    // A 1920 x 1080 window allows 4,147,200 pixels of copies, the one asked for included.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(&renderer_, &windowWidth, &windowHeight);
    return scaledPixels_ + static_cast<int64_t>(width) * height <=
           2 * static_cast<int64_t>(windowWidth) * windowHeight;
  };
  if (picture.parked) {
    // Its first size is taken to hold: decoded straight to it, the picture
    // is never held whole. Any other size reads it whole (whole()).
    auto* entry = entryOf(picture);
    if (!entry || entry->second.scaledFromFile || !fits()) return nullptr;
    // Set before the attempt and not cleared while the entry lives, so later sizes of a parked
    // picture get null here and go through whole().
    entry->second.scaledFromFile = true;
    copy.texture = scaledFromFile(*entry, part, width, height);
    return copy.texture.texture ? &copy.texture : nullptr;
  }
  // Asked two frames running: the size holds still, and the copy pays.
  if (first || !fits()) return nullptr;
  copy.texture = makeScaled(picture, part, width, height);
  return copy.texture.texture ? &copy.texture : nullptr;
}

CachedTexture PictureCache::scaledFromFile(std::pair<const std::string, Picture>& entry,
                                           const SDL_Rect& part, int width, int height) {
  const std::string& name = entry.first;
  CachedTexture& picture = entry.second.texture;
  // The part within the picture, as the renderer clips it.
  const SDL_Rect bounds{0, 0, picture.width, picture.height};
  SDL_Rect from{};
  // A part wholly outside the picture gives no copy and logs nothing; the picture stays parked.
  if (!SDL_IntersectRect(&part, &bounds, &from)) return {};
  SDL_Texture* t = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!t) return {};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return {};
  }
  std::string error;
  auto bytes = content_.readBytes(name, error);
  bool made = false;
  CachedTexture copy{t, width, height};
  if (bytes) {
    PngRows rows(*bytes);
    // The part was clipped to the size found earlier, so a file that has changed size since is
    // refused.
    if (rows.ok(error) && (rows.width() != picture.width || rows.height() != picture.height)) {
      error = "its size is not the size its header gave";
    } else if (rows.ok(error)) {
      LinearScaler scaler(from.x, from.y, from.w, from.h, width, height,
                          static_cast<uint32_t*>(pixels), static_cast<size_t>(pitch));
      std::vector<uint32_t> row(static_cast<size_t>(rows.width()));
      // Stops once the scaler has the rows it wants, so what lies below the part is not decoded.
      for (int y = 0; y < scaler.rowsWanted() && rows.next(row.data(), error); ++y) {
        scaler.feed(row.data());
      }
      made = scaler.done();
    }
  }
  if (made) {
    std::tie(copy.opaqueFrom, copy.opaqueTo) =
        opaqueRows(static_cast<const uint32_t*>(pixels), static_cast<size_t>(pitch), width, height);
  }
  SDL_UnlockTexture(t);
  if (!made) {
    SDL_DestroyTexture(t);
    log_.error(fmt::format("window: picture {}: {}; it shows nothing", name, error));
    picture = {};  // parked no more: it shows nothing, and is not read again
    return {};
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  copy.still = true;
  // Balanced by the subtractions in dropScaled() and endFrame().
  scaledPixels_ += static_cast<int64_t>(width) * height;
  return copy;
}

// Parks a large picture only if a copy of it was drawn in this frame and its own pixels were not.
// A picture with several copies is parked at the first; its texture is then null, so the others
// skip it.
void PictureCache::parkScaledOnly() {
  for (auto& [key, copy] : scaled_) {
    const CachedTexture& picture = *key.picture;
    if (!copy.used || !copy.texture.texture || !picture.texture ||
        !large(picture.width, picture.height) ||
        std::find(drawnWhole_.begin(), drawnWhole_.end(), &picture) != drawnWhole_.end()) {
      continue;
    }
    auto* entry = entryOf(picture);
    if (!entry) continue;
    CachedTexture& held = entry->second.texture;
    SDL_DestroyTexture(held.texture);
    // The entry keeps its address, size and opaque rows, so its copies remain valid.
    held.texture = nullptr;
    held.parked = true;
  }
}

// Parked pictures count nothing, and alpha masks are not included.
int64_t PictureCache::heldPixels() const {
  int64_t n = 0;
  auto count = [&n](const CachedTexture& t) {
    if (t.texture) n += static_cast<int64_t>(t.width) * t.height;
  };
  for (const auto& [name, p] : pictures_) count(p.texture);
  for (const auto& [key, copy] : scaled_) count(copy.texture);
  for (const auto& [id, v] : videos_) count(v.texture);
  return n;
}

CachedTexture PictureCache::makeScaled(const CachedTexture& picture, const SDL_Rect& part,
                                       int width, int height) {
  SDL_Texture* t = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     width, height);
  if (!t) return {};
  // Put back below whether or not the drawing worked, so the caller goes on drawing where it was.
  SDL_Texture* before = SDL_GetRenderTarget(&renderer_);
  // Scaled as the renderer scales it when drawing (linear), the pixels
  // written as they are, alpha and all.
  bool made = SDL_SetRenderTarget(&renderer_, t) == 0;
  if (made) {
    SDL_RenderSetClipRect(&renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 0);
    SDL_RenderClear(&renderer_);
    // A fade or tint left on the picture by earlier drawing would be fixed into the copy, so both
    // are reset. They stay reset afterwards, and the renderer's draw colour stays transparent
    // black.
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    made = SDL_RenderCopy(&renderer_, picture.texture, &part, nullptr) == 0;
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderTarget(&renderer_, before);
  if (!made) {
    SDL_DestroyTexture(t);
    return {};
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  CachedTexture copy{t, width, height};
  // A row of the copy is opaque where the rows of the picture it is mixed
  // from are (a row either side, to be sure of the filter's reach).
  const double step = static_cast<double>(part.h) / height;
  // Scaling 200 rows to 100 gives a step of 2: row 10 is centred at 20.5, `from` is 19, and rows
  // 19 to 21 must all be opaque.
  auto within = [&](int y) {
    const int from = part.y + static_cast<int>(std::floor((y + 0.5) * step - 0.5)) - 1;
    return from >= picture.opaqueFrom && from + 3 <= picture.opaqueTo;
  };
  // The picture has a single opaque run and `from` never falls as y grows, so the matching rows
  // are one run too. If none match, both ends equal the height, an empty range.
  int from = 0;
  while (from < height && !within(from)) ++from;
  int to = from;
  while (to < height && within(to)) ++to;
  copy.opaqueFrom = from;
  copy.opaqueTo = to;
  copy.still = true;
  scaledPixels_ += static_cast<int64_t>(width) * height;
  return copy;
}

const CachedTexture& PictureCache::video(VideoStreamId stream, const VideoPicture& picture) {
  VideoTexture& v = videos_[stream];
  v.used = true;
  if (v.texture.texture &&
      (v.texture.width != picture.width || v.texture.height != picture.height)) {
    // A texture's size is fixed, so a stream that changes size needs a new one.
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
      // Any version but the picture's own forces the first upload; for version 0 this wraps to the
      // largest value, which still differs.
      v.version = picture.version - 1;
    }
  }
  // A buffer too short for its size is not uploaded, and the version stays behind, so the next
  // call tries again. 640 x 360 needs 921,600 bytes.
  if (v.texture.texture && v.version != picture.version &&
      picture.rgba.size() >= static_cast<size_t>(picture.width) * picture.height * 4) {
    SDL_UpdateTexture(v.texture.texture, nullptr, picture.rgba.data(), picture.width * 4);
    v.version = picture.version;
  }
  return v.texture;
}

void PictureCache::endFrame() {
  // Must come first: it reads drawnWhole_ and the copies' use marks, which the next steps clear.
  if (software_) parkScaledOnly();
  drawnWhole_.clear();
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (!it->second.used) {
      if (CachedTexture& t = it->second.texture; t.texture) {
        SDL_DestroyTexture(t.texture);
        scaledPixels_ -= static_cast<int64_t>(t.width) * t.height;
      }
      it = scaled_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
  // After the scaled copies: a picture dropped has none left (they are
  // kept by its entry's address, which a new entry may take).
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // One that failed holds nothing, and stays: its error is logged once.
    const CachedTexture& t = it->second.texture;
    // A picture last asked for in one frame counts 1 at its end, 2 at the next and 3 at the one
    // after, where it exceeds kUnseenFrames and is dropped.
    if (++it->second.unseenFrames > kUnseenFrames && t.shows() && large(t.width, t.height)) {
      dropScaled(&t);
      if (t.texture) SDL_DestroyTexture(t.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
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
