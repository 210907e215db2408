// The browser build takes no screenshots of its own: the page's canvas is
// what the browser pictures (the page test takes its screenshots there).

#include "window/WindowSnapshot.h"

namespace nuko {

bool saveWindowPng(SDL_Renderer&, const std::filesystem::path&, std::string& error) {
  error = "the page saves no screenshots; the browser takes them";
  return false;
}

bool savePixelsPng(const uint32_t*, int, int, const std::filesystem::path&, std::string& error) {
  error = "the page saves no pictures";
  return false;
}

}  // namespace nuko
