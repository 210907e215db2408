#pragma once

// The window's drawer rendering into a picture in memory, for `nuko shots`:
// SDL's software renderer on a surface of the window's shape, so no display
// is needed and several cameras may work on threads of their own.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/window/ShotChecks.h"
#include "window/SceneDrawer.h"

namespace nuko {

class Runtime;

// A drawn screen's pixels: rows of 0xRRGGBB words (the top byte unused).
struct ShotPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  // The share of pixels that differ from another picture of the same size
  // (1 for pictures of different sizes).
  double differenceFrom(const ShotPixels& other) const;
};

// A screen that should show a change (a panel opened, the night fallen, a
// choice taken) but hardly differs from the one before: the finding, if so.
std::optional<ShotFinding> checkChange(const ShotPixels& before, const ShotPixels& after);

class ShotCamera {
 public:
  // A camera of `width` x `height` pixels on the runtime's world; the
  // runtime gets the device video pictures (its sound stays headless).
  ShotCamera(Runtime& runtime, int width, int height);
  ~ShotCamera();
  ShotCamera(const ShotCamera&) = delete;
  ShotCamera& operator=(const ShotCamera&) = delete;

  bool ok() const { return drawer_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws the world as it stands, as the window would; what was drawn.
  const DrawRecord& draw();
  ShotPixels pixels() const;
  // Saves what was drawn last as a PNG file, whole or not at all.
  bool save(const std::filesystem::path& file, std::string& error);

 private:
  Runtime& runtime_;
  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  DrawRecord record_;
  std::string error_;
};

// The picture scaled down to fit `size` x `size`, keeping its aspect.
ShotPixels shrinkShot(const ShotPixels& pixels, int size);

// A contact sheet: rows of small pictures, each row and picture labelled.
struct SheetRow {
  std::string label;
  std::vector<std::pair<std::string, ShotPixels>> pictures;
};
bool writeContactSheet(const std::string& title, const std::vector<SheetRow>& rows,
                       const std::filesystem::path& file, std::string& error);

}  // namespace nuko
