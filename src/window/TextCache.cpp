#include "window/TextCache.h"

#include <fmt/format.h>

#include <filesystem>

namespace nuko {

namespace {
std::string firstExisting(std::initializer_list<const char*> files) {
  for (const char* f : files) {
    std::error_code ec;
    if (std::filesystem::exists(f, ec)) return f;
  }
  return {};
}
}  // namespace

bool needsCjkFace(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0;
    int n = 1;
    if (c >= 0xF0) {
      n = 4;
      cp = c & 7;
    } else if (c >= 0xE0) {
      n = 3;
      cp = c & 15;
    } else if (c >= 0xC0) {
      n = 2;
      cp = c & 31;
    } else {
      cp = c;
    }
    for (int k = 1; k < n && i + k < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 63);
    }
    i += n;
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
        (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000)
      return true;
  }
  return false;
}

TextCache::TextCache(SDL_Renderer& renderer, Log& log) : renderer_(renderer), log_(log) {
  ttfStarted_ = TTF_Init() == 0;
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
  if (ttfStarted_ && !fontFiles_[face].empty()) f = TTF_OpenFont(fontFiles_[face].c_str(), size);
  if (!f && ttfStarted_ && !fontFiles_[face].empty()) {
    log_.info(fmt::format("window: font {}: {}", fontFiles_[face], TTF_GetError()));
  }
  fonts_.emplace(key, f);
  return f;
}

const CachedTexture& TextCache::text(const std::string& text, TextStyle style) {
  auto key = std::make_pair(text, style);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Entry e;
    TTF_Font* f = text.empty() ? nullptr : font(needsCjkFace(text) ? 1 : 0, style.size);
    if (f) {
      TTF_SetFontWrappedAlign(f, style.align);
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
          f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(style.wrapWidth));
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
    it = texts_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture;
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
