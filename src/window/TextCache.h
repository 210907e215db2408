#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/core/Log.h"
#include "window/PictureCache.h"

namespace nuko {

// How a text is set: its size in design pixels, the width it wraps at (0:
// only at line breaks) and its horizontal alignment.
struct TextStyle {
  int size = 40;
  int wrapWidth = 0;
  int align = TTF_WRAPPED_ALIGN_CENTER;
  friend auto operator<=>(const TextStyle&, const TextStyle&) = default;
};

// Texts as textures, white (the widget's colour tints them), rendered at
// design size: a text is rendered again only when it or its style changes;
// one not drawn for a few seconds is dropped. Latin, Cyrillic and Turkish
// letters come from DejaVu Sans, Chinese, Japanese and Korean from
// WenQuanYi Micro Hei (Debian's fonts-dejavu-core and fonts-wqy-microhei).
class TextCache {
 public:
  TextCache(SDL_Renderer& renderer, Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Whether both font files were found; without them texts show nothing.
  bool hasFonts() const { return !fontFiles_[0].empty() && !fontFiles_[1].empty(); }
  const CachedTexture& text(const std::string& text, TextStyle style);
  // Drops what has not been drawn for `frames` calls.
  void endFrame(int frames = 100);
  size_t size() const { return texts_.size(); }

 private:
  struct Entry {
    CachedTexture texture;
    uint64_t lastUsed = 0;
  };
  TTF_Font* font(int face, int size);

  SDL_Renderer& renderer_;
  Log& log_;
  bool ttfStarted_ = false;
  std::string fontFiles_[2];
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::map<std::pair<std::string, TextStyle>, Entry> texts_;
  uint64_t frame_ = 0;
};

// Whether a text needs the CJK face (Han, kana, Hangul and their marks).
bool needsCjkFace(const std::string& utf8);

}  // namespace nuko
