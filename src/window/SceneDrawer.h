#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/scene/Runtime.h"
#include "window/DesignSpace.h"
#include "window/Letterbox.h"
#include "window/PictureCache.h"
#include "window/TextCache.h"

namespace nuko {

class SceneNode;
class TextLabel;

// One thing a draw put on the window, kept for the tools that check what a
// screen shows (`nuko shots`).
struct DrawnItem {
  enum class Kind { Picture, Tiled, Video, Text, Colour };
  SceneNode* node = nullptr;
  Kind kind = Kind::Picture;
  // The node's rectangle on the window, corners as DesignQuad has them, and
  // their bounding box (window pixels, y downwards).
  Vec2 corner[4];
  Rect bounds;
  // A picture's or a video's size in its own pixels (a sprite's rectangle);
  // a picture's content name and the sprite's rectangle of it (pixels, y
  // upwards from the bottom row).
  Vec2 source;
  std::string picture;
  Rect sourceRect;
  // A plain colour's opacity as drawn (its group alphas in), 0..1.
  float opacity = 1;
  // A text: each line's letters, from the capitals' top to the baseline
  // (window pixels); how many lines its rectangle holds at its font; and
  // the capitals' height on the window.
  std::vector<Rect> letters;
  std::vector<std::pair<int, int>> lineBytes;  // each line's bytes [begin, end) of the text
  int linesHeld = 0;
  float capHeight = 0;
};

// What one draw showed: the window's size, where the design screen stands
// on it, and every drawn item in drawing order.
struct DrawRecord {
  int width = 0;
  int height = 0;
  Rect designArea;  // window pixels
  Letterbox box;    // how design points stand on the window
  std::vector<DrawnItem> items;
  PictureCache* pictures = nullptr;  // the drawer's, for the pictures' opacity
};

// Draws every shown widget of the world in scene order (roots in order, a
// node before its children, earlier siblings first), each cut to the masks
// (UiMask) above it: images with their sprite's rectangle of the picture
// placed by their aspect rule (a plain colour when they have no sprite), raw
// images through their UV rectangle (repeating), texts (set at the size they
// are seen in the window), and the video picture of a VideoPlayback in the
// image of its node's children. A text's lit range (read-along) is drawn
// over it in a warm amber, piece by piece along the lines the text is set
// in. Colours are the widgets' own, multiplied by the group alphas above
// them; positions, rotations and scales are the nodes' transforms as they
// stand.
class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer& renderer, Runtime& runtime);

  // Clears the window and draws the world.
  void draw(const Letterbox& box);

  // The byte of a label's text under a point of its node's own space, as
  // drawn; -1 off the letters.
  int byteAt(const TextLabel& label, Vec2 local);

  // From the next draw on, each draw fills `into` (null: keeps no record).
  void keepRecord(DrawRecord* into) { record_ = into; }

  PictureCache& pictures() { return pictures_; }
  TextCache& texts() { return texts_; }

 private:
  // Where and how a label's text is set inside its node's rectangle.
  struct TextPlace {
    TextStyle style;
    Rect box;  // the texture's box in the node's space
    const CachedTexture* texture = nullptr;
    float unit = 1;  // texture pixels per unit of the node's space
  };
  float pixelsPerUnit(const SceneNode& node) const;
  TextPlace place(const TextLabel& label, Rect rect);
  void drawTree(SceneNode& node, const SDL_Rect* clip);
  void drawNode(SceneNode& node);
  // False when nothing is recorded: no record is kept, or a mask cut it all off.
  bool recordItem(SceneNode& node, DrawnItem::Kind kind, const DesignQuad& quad, Vec2 source);
  void recordText(SceneNode& node, const TextLabel& label, Rect rect, const DesignQuad& quad,
                  const TextPlace& at);
  void fillQuad(const DesignQuad& q, SDL_Color color);
  void drawHighlight(SceneNode& node, const TextLabel& label, const TextPlace& at, float alpha);
  void drawTexture(const CachedTexture& t, const DesignQuad& q, float u0, float v0, float u1,
                   float v1, SDL_Color color);
  void drawTiled(const CachedTexture& t, const DesignQuad& q, Rect uv, SDL_Color color);
  // Copies part `src` of a texture to `dst`, upright and unmirrored.
  void copyUnturned(const CachedTexture& t, const SDL_Rect& src, const SDL_FRect& dst,
                    SDL_Color color);

  SDL_Renderer& renderer_;
  Runtime& runtime_;
  PictureCache pictures_;
  TextCache texts_;
  Letterbox box_;
  int outputWidth_ = 0;  // the window's pixels, asked once a frame
  int outputHeight_ = 0;
  DrawRecord* record_ = nullptr;
  // The clipping rectangle set on the renderer now, if any.
  bool clipped_ = false;
  SDL_Rect clip_{};
  // Whether still pictures are drawn from copies scaled once (see
  // PictureCache::scaled).
  bool scaleOnce_ = false;
};

}  // namespace nuko
