#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace nuko {

// Saves what the renderer has drawn (the whole window, bars included) as a
// PNG file, written whole or not at all. False with `error` on failure.
bool saveWindowPng(SDL_Renderer& renderer, const std::filesystem::path& file, std::string& error);

}  // namespace nuko
