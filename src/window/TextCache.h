#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "window/PictureCache.h"

namespace nuko {

// How a text is set: its size in design pixels, the width it wraps at (0:
// only at line breaks) and its horizontal alignment.
struct TextStyle {
  int size = 40;
  int wrapWidth = 0;
  int align = TTF_WRAPPED_ALIGN_CENTER;
  int face = -1;  // 0 Latin, 1 CJK; -1 picks by the text
  friend auto operator<=>(const TextStyle&, const TextStyle&) = default;
};

// One line of a set text: bytes [begin, end) of the text (its trailing
// spaces left out), and where the line stands in the text's texture.
struct TextLine {
  int begin = 0;
  int end = 0;
  int x = 0;
  int y = 0;
  int width = 0;
};

// The vertical measures of a font at a style's size, in design pixels: a
// line's full height, the distance from one line to the next, the height
// above the baseline, and the capitals' height (of an "H").
struct TextMetrics {
  int height = 0;
  int lineSkip = 0;
  int ascent = 0;
  int capHeight = 0;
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
  // How the texture of text() lays the text out in lines, breaking them as
  // the font library does, except that no line cut between two letters
  // starts with a closing mark (a lone "！"); worked out once per text.
  const std::vector<TextLine>& lines(const std::string& text, TextStyle style);
  // The first byte of the letter at a point of the text's texture, or -1.
  int byteAt(const std::string& text, TextStyle style, Vec2 inTexture);
  // The width of bytes [begin, end) of a text set in one line.
  int measure(const std::string& text, TextStyle style, int begin, int end);
  // The measures of the face a text is set in, at the style's size.
  TextMetrics metrics(const std::string& text, TextStyle style);
  // Drops what has not been drawn for `frames` calls.
  void endFrame(int frames = 100);
  size_t size() const { return texts_.size(); }

 private:
  struct Entry {
    CachedTexture texture;
    uint64_t lastUsed = 0;
    bool laidOut = false;
    std::vector<TextLine> lines;
    // Where a line starts a letter earlier than the font library would
    // start it (no line starts with a closing mark).
    std::vector<size_t> moved;
  };
  TTF_Font* font(int face, int size);
  TTF_Font* fontFor(const std::string& text, TextStyle style);
  Entry& entry(const std::string& text, TextStyle style);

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
