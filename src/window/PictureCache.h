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
  // A large still picture whose pixels are not held while it is drawn from
  // a copy scaled to the window (SDL's software renderer): the texture is
  // null, the size is its own, and PictureCache::whole() reads it again.
  bool parked = false;
  bool opaque() const { return height > 0 && opaqueFrom == 0 && opaqueTo == height; }
  // Whether it shows anything: pixels held, or to be read again.
  bool shows() const { return texture || parked; }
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

  // A picture by content name, e.g. "pictures/moon.png". With SDL's
  // software renderer a large one comes parked, its size read from its
  // header: drawn at the same size frame after frame, it is decoded straight
  // into its scaled copy (scaled()) and never held whole.
  const CachedTexture& picture(const std::string& name);
  // Makes sure a picture's own pixels are held, reading a parked one again,
  // before it is drawn from them; false when it shows nothing. A large
  // picture drawn only from its scaled copies in a frame is parked again at
  // the frame's end.
  bool whole(const CachedTexture& picture);
  // A picture's opacity, read on first asking (for the tools that check
  // where letters stand on it); empty when the picture cannot be read.
  const AlphaMask& alphaMask(const std::string& name);
  const CachedTexture& video(VideoStreamId stream, const VideoPicture& picture);
  // The part `part` of a still picture scaled to `width` x `height` pixels
  // once and kept while it is drawn at that size in every frame, where the
  // renderer would scale it again in each (SDL's software renderer): null
  // the first frame it is asked for (a size that changes every frame, as
  // in a tween, is never kept) and when it cannot be made. A parked
  // picture's first copy is made at once, from its file, row by row.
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
  static bool large(int width, int height) {
    return static_cast<int64_t>(width) * height >= kLargePixels;
  }

  size_t pictureCount() const { return pictures_.size(); }
  // The pixels of the textures held: pictures, scaled copies and videos.
  int64_t heldPixels() const;

 private:
  struct VideoTexture {
    CachedTexture texture;
    uint64_t version = 0;
    bool used = false;
  };
  struct ScaledKey {
    const CachedTexture* picture;  // the entry of pictures_, parked or not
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
  struct Picture;
  // Reads a picture; a large one is only sized, and parked, if `park`.
  CachedTexture load(const std::string& name, bool park);
  // The entry of pictures_ a picture is, or null (a video's, a text's).
  std::pair<const std::string, Picture>* entryOf(const CachedTexture& picture);
  // Decodes a parked picture's part straight into a copy of that size;
  // a file that cannot be read is logged and its picture then shows nothing.
  CachedTexture scaledFromFile(std::pair<const std::string, Picture>& entry, const SDL_Rect& part,
                               int width, int height);
  // Lets the pixels of the large pictures drawn from copies alone go.
  void parkScaledOnly();
  // Drops the large pictures not drawn yet in this frame, and their scaled
  // copies, before a large one is loaded: the backdrop of a screen just
  // left is not held beside the next one's (one drawn later in the frame
  // after all is read again).
  void dropUnseenLarge();
  void dropScaled(const CachedTexture* picture);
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
    // A copy was decoded from the file: a parked picture asked at yet
    // another size (a tween, a window being resized) is read whole instead.
    bool scaledFromFile = false;
  };
  // The large pictures drawn from their own pixels in this frame: the
  // others drawn from copies alone are parked at its end.
  std::vector<const CachedTexture*> drawnWhole_;
  std::unordered_map<std::string, Picture> pictures_;
  std::unordered_map<std::string, AlphaMask> masks_;
  std::unordered_map<VideoStreamId, VideoTexture> videos_;
  std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled_;
  int64_t scaledPixels_ = 0;  // of the copies in scaled_
};

}  // namespace nuko
