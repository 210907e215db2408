#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace nuko {

// Saves what the renderer has drawn (the whole window, bars included) as a
// PNG file, written whole or not at all. False with `error` on failure.
bool saveWindowPng(SDL_Renderer& renderer, const std::filesystem::path& file, std::string& error);

// Saves rows of 0xRRGGBB pixels (the top byte unused) as a PNG file, quickly
// rather than small: for tools that save thousands of screens. Written whole
// or not at all.
bool savePixelsPng(const uint32_t* pixels, int width, int height, const std::filesystem::path& file,
                   std::string& error);

}  // namespace nuko
