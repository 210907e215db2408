#include "window/TextCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace nuko {

namespace {
std::string firstExisting(std::initializer_list<const char*> files) {
  for (const char* f : files) {
    std::error_code ec;
    if (std::filesystem::exists(f, ec)) return f;
  }
  return {};
}

// One letter of UTF-8 at byte i: its code point and length.
uint32_t letterAt(const std::string& s, size_t i, int& n) {
  auto c = static_cast<unsigned char>(s[i]);
  uint32_t cp = c;
  n = 1;
  if (c >= 0xF0) {
    n = 4;
    cp = c & 7;
  } else if (c >= 0xE0) {
    n = 3;
    cp = c & 15;
  } else if (c >= 0xC0) {
    n = 2;
    cp = c & 31;
  }
  for (int k = 1; k < n; ++k) {
    if (i + k >= s.size()) {
      n = k;
      break;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 63);
  }
  return cp;
}
}  // namespace

namespace {
bool isDelimiter(uint32_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Letters no line may start with: closing punctuation and marks, and the
// small kana and the long vowel mark that belong to the letter before them.
bool closesLine(uint32_t c) {
  switch (c) {
    case '!':
    case '?':
    case '.':
    case ',':
    case ':':
    case ';':
    case ')':
    case 0x2019:
    case 0x201D:
    case 0x2026:
    case 0x3001:
    case 0x3002:
    case 0x3009:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x30FC:
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
    case 0x3041:
    case 0x3043:
    case 0x3045:
    case 0x3047:
    case 0x3049:
    case 0x3063:
    case 0x3083:
    case 0x3085:
    case 0x3087:
    case 0x308E:
    case 0x30A1:
    case 0x30A3:
    case 0x30A5:
    case 0x30A7:
    case 0x30A9:
    case 0x30C3:
    case 0x30E3:
    case 0x30E5:
    case 0x30E7:
    case 0x30EE:
    case 0x30F5:
    case 0x30F6:
      return true;
    default:
      return false;
  }
}

// Greedy breaking as the font library does it: as many letters as fit the
// wrap width, cut back to just after the last space (or line break) among
// them when more text follows; without a wrap width only at line breaks.
// Each line's bytes [begin, end). With `keepTogether`, a line cut between
// two letters (no space there, as in Chinese or Japanese) that would leave
// the next line starting with a letter that closes a line is cut one letter
// earlier instead, and where is said in `moved` (the byte the next line
// starts at).
std::vector<std::pair<int, int>> breakLines(TTF_Font* f, const std::string& text, int wrapWidth,
                                            std::vector<size_t>* moved) {
  std::vector<std::pair<int, int>> spans;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = at;
    int fit = 0;
    if (wrapWidth > 0) {
      int extent = 0;
      const std::string rest = text.substr(start);
      if (TTF_MeasureUTF8(f, rest.c_str(), wrapWidth, &extent, &fit) != 0) fit = 0;
    }
    if (fit <= 0) fit = wrapWidth > 0 ? 1 : 1 << 30;
    size_t cut = std::string::npos;
    size_t previous = start;  // where the last letter taken starts
    int count = 0;
    while (at < text.size()) {
      int n = 1;
      const uint32_t c = letterAt(text, at, n);
      previous = at;
      at += n;
      if (c == 0xFEFF || c == 0xFFFE) continue;
      ++count;
      const bool delimiter = wrapWidth > 0 ? isDelimiter(c) : c == '\n';
      if (delimiter) {
        cut = at;
        if (c == '\n') break;
      }
      if (count == fit) break;
    }
    if (cut != std::string::npos && at < text.size()) {
      at = cut;
    } else if (moved && at < text.size() && count > 1 && previous > start) {
      int n = 1;
      if (closesLine(letterAt(text, at, n))) {
        at = previous;
        moved->push_back(at);
      }
    }
    spans.emplace_back(static_cast<int>(start), static_cast<int>(at));
  }
  return spans;
}

// The text as the font library is given it: a line break where a line is
// cut a letter earlier than the library would cut it.
std::string setText(const std::string& text, const std::vector<size_t>& moved) {
  std::string out;
  size_t from = 0;
  for (size_t at : moved) {
    out.append(text, from, at - from);
    out += '\n';
    from = at;
  }
  out.append(text, from, std::string::npos);
  return out;
}
}  // namespace

namespace {
// The font library shares one instance between all its fonts: starting and
// stopping it, and opening and closing a font, are done one at a time, so
// several drawers may work on threads of their own (`nuko shots`).
std::mutex& fontLibraryLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

bool needsCjkFace(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    int n = 1;
    uint32_t cp = letterAt(s, i, n);
    i += static_cast<size_t>(n);
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
        (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000)
      return true;
  }
  return false;
}

TextCache::TextCache(SDL_Renderer& renderer, Log& log) : renderer_(renderer), log_(log) {
  {
    std::lock_guard<std::mutex> guard(fontLibraryLock());
    ttfStarted_ = TTF_Init() == 0;
  }
  fontFiles_[0] = firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  fontFiles_[1] = firstExisting({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"});
  if (!ttfStarted_ || !hasFonts()) {
    log_.info(
        "window: fonts missing (install fonts-dejavu-core and fonts-wqy-microhei); texts show "
        "nothing");
  }
}

TextCache::~TextCache() {
  for (auto& [key, e] : texts_) {
    if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
  }
  std::lock_guard<std::mutex> guard(fontLibraryLock());
  for (auto& [key, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::font(int face, int size) {
  auto key = std::make_pair(face, size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (ttfStarted_ && !fontFiles_[face].empty()) {
    std::lock_guard<std::mutex> guard(fontLibraryLock());
    f = TTF_OpenFont(fontFiles_[face].c_str(), size);
  }
  if (!f && ttfStarted_ && !fontFiles_[face].empty()) {
    log_.info(fmt::format("window: font {}: {}", fontFiles_[face], TTF_GetError()));
  }
  fonts_.emplace(key, f);
  return f;
}

TTF_Font* TextCache::fontFor(const std::string& text, TextStyle style) {
  if (text.empty()) return nullptr;
  const int face = style.face >= 0 ? std::min(style.face, 1) : (needsCjkFace(text) ? 1 : 0);
  return font(face, style.size);
}

TextCache::Entry& TextCache::entry(const std::string& text, TextStyle style) {
  auto key = std::make_pair(text, style);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Entry e;
    if (TTF_Font* f = fontFor(text, style)) {
      if (style.wrapWidth > 0) breakLines(f, text, style.wrapWidth, &e.moved);
      const std::string set = e.moved.empty() ? text : setText(text, e.moved);
      TTF_SetFontWrappedAlign(f, style.align);
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, set.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(style.wrapWidth));
      if (s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(&renderer_, s);
        if (t) {
          SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
          SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
          e.texture = {t, s->w, s->h};
        }
        SDL_FreeSurface(s);
      }
    }
    it = texts_.emplace(std::move(key), std::move(e)).first;
  }
  it->second.lastUsed = frame_;
  return it->second;
}

const CachedTexture& TextCache::text(const std::string& text, TextStyle style) {
  return entry(text, style).texture;
}

int TextCache::measure(const std::string& text, TextStyle style, int begin, int end) {
  TTF_Font* f = fontFor(text, style);
  if (!f || end <= begin) return 0;
  int w = 0, h = 0;
  const std::string part = text.substr(begin, end - begin);
  if (TTF_SizeUTF8(f, part.c_str(), &w, &h) != 0) return 0;
  return w;
}

const std::vector<TextLine>& TextCache::lines(const std::string& text, TextStyle style) {
  Entry& e = entry(text, style);
  if (e.laidOut) return e.lines;
  e.laidOut = true;
  TTF_Font* f = fontFor(text, style);
  if (!f || !e.texture.texture) return e.lines;
  const int skip = TTF_FontLineSkip(f);
  // The lines as the texture has them: the library's breaking, with the
  // lines text() cut a letter earlier.
  std::vector<size_t> moved;
  const std::vector<std::pair<int, int>> spans =
      breakLines(f, text, style.wrapWidth, style.wrapWidth > 0 ? &moved : nullptr);
  for (size_t i = 0; i < spans.size(); ++i) {
    TextLine line;
    line.begin = spans[i].first;
    line.end = spans[i].second;
    // The library aligns a line by its width with the space it broke
    // after, but not the line break.
    int aligned = line.end;
    while (aligned > line.begin && (text[aligned - 1] == '\n' || text[aligned - 1] == '\r'))
      --aligned;
    const int alignedWidth = measure(text, style, line.begin, aligned);
    while (line.end > line.begin && isDelimiter(static_cast<unsigned char>(text[line.end - 1])))
      --line.end;
    line.width = measure(text, style, line.begin, line.end);
    line.y = static_cast<int>(i) * skip;
    if (style.align == TTF_WRAPPED_ALIGN_RIGHT) line.x = e.texture.width - alignedWidth;
    if (style.align == TTF_WRAPPED_ALIGN_CENTER) line.x = (e.texture.width - alignedWidth) / 2;
    line.x = std::max(0, line.x);
    e.lines.push_back(line);
  }
  return e.lines;
}

int TextCache::byteAt(const std::string& text, TextStyle style, Vec2 p) {
  const auto& ls = lines(text, style);
  TTF_Font* f = fontFor(text, style);
  if (!f || ls.empty() || p.y < 0) return -1;
  const int skip = TTF_FontLineSkip(f);
  const auto row = static_cast<size_t>(p.y / static_cast<float>(skip));
  if (row >= ls.size()) return -1;
  const TextLine& line = ls[row];
  const float x = p.x - static_cast<float>(line.x);
  if (x < 0 || x > static_cast<float>(line.width)) return -1;
  // The letters that fit left of the point; the next one is under it.
  int extent = 0, fit = 0;
  const std::string part = text.substr(line.begin, line.end - line.begin);
  if (TTF_MeasureUTF8(f, part.c_str(), static_cast<int>(x), &extent, &fit) != 0) return -1;
  size_t at = static_cast<size_t>(line.begin);
  for (int k = 0; k < fit && at < static_cast<size_t>(line.end); ++k) {
    int n = 1;
    letterAt(text, at, n);
    at += n;
  }
  return at < static_cast<size_t>(line.end) ? static_cast<int>(at) : -1;
}

TextMetrics TextCache::metrics(const std::string& text, TextStyle style) {
  TextMetrics m;
  TTF_Font* f = fontFor(text.empty() ? std::string("H") : text, style);
  if (!f) return m;
  m.height = TTF_FontHeight(f);
  m.lineSkip = TTF_FontLineSkip(f);
  m.ascent = TTF_FontAscent(f);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0) m.capHeight = maxy;
  return m;
}

void TextCache::endFrame(int frames) {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > static_cast<uint64_t>(frames)) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace nuko
