#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/VideoBackend.h"
#include "platform/scene/ResourceStore.h"

// Cairo's surface, declared as cairo.h does: the header stays free of it.
typedef struct _cairo_surface cairo_surface_t;

namespace nuko {

// A texture and its size in pixels; a null texture draws nothing.
struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  // Rows [opaqueFrom, opaqueTo) from the top whose every pixel is opaque:
  // drawn there unfaded, they need no blending.
  int opaqueFrom = 0;
  int opaqueTo = 0;
  // A picture of the content, not a video's or a text's: its pixels never
  // change.
  bool still = false;
  bool opaque() const { return height > 0 && opaqueFrom == 0 && opaqueTo == height; }
};

// The opacity of a picture's pixels, rows from the top, 0 to 255.
struct AlphaMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;
};

// The pictures of the content as textures of one renderer, each read once
// through the content store's confined access and loaded (a missing,
// outside, broken or oversized file logs one error and shows nothing), and one
// streaming texture per video stream, uploaded again only when the stream's
// picture changes.
// Decodes the bytes of a PNG file (bound its size first: readPngSize); the
// surface's status says whether it worked. Destroy it with
// cairo_surface_destroy.
cairo_surface_t* decodePng(std::string_view bytes);

class PictureCache {
 public:
  PictureCache(SDL_Renderer& renderer, const ResourceStore& content, Log& log);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // A picture by content name, e.g. "pictures/moon.png".
  const CachedTexture& picture(const std::string& name);
  // A picture's opacity, read on first asking (for the tools that check
  // where letters stand on it); empty when the picture cannot be read.
  const AlphaMask& alphaMask(const std::string& name);
  const CachedTexture& video(VideoStreamId stream, const VideoPicture& picture);
  // The part `part` of a still picture scaled to `width` x `height` pixels
  // once and kept while it is drawn at that size in every frame, where the
  // renderer would scale it again in each (SDL's software renderer): null
  // the first frame it is asked for (a size that changes every frame, as
  // in a tween, is never kept) and when it cannot be made.
  const CachedTexture* scaled(const CachedTexture& picture, const SDL_Rect& part, int width,
                              int height);
  // Drops the video textures of streams not drawn since the last call, the
  // scaled copies not drawn, and the large pictures (kLargePixels or more)
  // not drawn in the last kUnseenFrames calls: a backdrop or a roll of a
  // screen left behind, read again if it comes back. A large picture not
  // drawn yet in a frame that loads another large one goes at once. Small
  // pictures stay, so that a sprite that comes and goes (a blink, a play
  // cover) is never decoded again in the middle of an animation.
  void endFrame();
  static constexpr int kUnseenFrames = 2;
  static constexpr int64_t kLargePixels = int64_t{1} << 20;

  size_t pictureCount() const { return pictures_.size(); }

 private:
  struct VideoTexture {
    CachedTexture texture;
    uint64_t version = 0;
    bool used = false;
  };
  struct ScaledKey {
    SDL_Texture* picture;
    int x, y, w, h, width, height;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct ScaledCopy {
    CachedTexture texture;
    bool used = false;
  };
  CachedTexture load(const std::string& name);
  // Drops the large pictures not drawn yet in this frame, and their scaled
  // copies, before a large one is loaded: the backdrop of a screen just
  // left is not held beside the next one's (one drawn later in the frame
  // after all is read again).
  void dropUnseenLarge();
  void dropScaled(SDL_Texture* picture);
  CachedTexture makeScaled(const CachedTexture& picture, const SDL_Rect& part, int width,
                           int height);

  SDL_Renderer& renderer_;
  const ResourceStore& content_;
  Log& log_;
  // SDL's software renderer: a texture is a surface in memory, which a
  // picture is decoded into in place.
  bool software_ = false;
  struct Picture {
    CachedTexture texture;
    int unseenFrames = 0;  // calls of endFrame() since it was last asked for
  };
  std::unordered_map<std::string, Picture> pictures_;
  std::unordered_map<std::string, AlphaMask> masks_;
  std::unordered_map<VideoStreamId, VideoTexture> videos_;
  std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled_;
  int64_t scaledPixels_ = 0;  // of the copies in scaled_
};

}  // namespace nuko
