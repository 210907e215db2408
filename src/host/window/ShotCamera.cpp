/*
 * Draws the runtime's scene into an SDL surface in memory and turns the result into pixel arrays,
 * PNG files and labelled sheets. A ShotCamera owns the chain of surface, renderer and drawer; it
 * must be ok() before it draws, and save() and pixels() read whatever the last draw() left on the
 * surface. ShotPixels carries a picture away from the camera, so that checkChange can compare two
 * screens, shrinkShot can reduce one and writeContactSheet can lay many out.
 */
#include "host/window/ShotCamera.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/media/VideoSystem.h"
#include "platform/scene/Runtime.h"
#include "window/DeviceVideoBackend.h"
#include "window/Letterbox.h"
#include "window/TextCache.h"
#include "window/WindowSnapshot.h"

namespace nuko {

double ShotPixels::differenceFrom(const ShotPixels& other) const {
  // An empty picture counts as wholly different, even from another empty one, which also keeps the
  // division below from dividing by zero.
  if (other.width != width || other.height != height || rgb.empty()) return 1;
  // The top byte is masked off, so 0xFF102030 and 0x00102030 are the same colour.
  size_t differ = 0;
  for (size_t i = 0; i < rgb.size(); ++i)
    differ += (rgb[i] & 0xFFFFFF) != (other.rgb[i] & 0xFFFFFF);
  return static_cast<double>(differ) / static_cast<double>(rgb.size());
}

std::optional<ShotFinding> checkChange(const ShotPixels& before, const ShotPixels& after) {
  // A change the eye sees: more than this share of the pixels differ.
  constexpr double kSeenChange = 0.002;
  // In a picture of 500000 pixels, 1000 changed ones are enough and 999 give the finding. Pictures
  // of different sizes count as fully changed, so they give none.
  const double changed = after.differenceFrom(before);
  if (changed >= kSeenChange) return std::nullopt;
  return ShotFinding{
      shotkind::kNoChange, "",
      fmt::format("{:.2f} % of the pixels differ from the screen before", changed * 100)};
}

ShotCamera::ShotCamera(Runtime& runtime, int width, int height)
    : runtime_(runtime), width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // The renderer also stays null when the surface could not be made, so one test covers both
  // failures. The drawer is then never built, and ok() stays false.
  if (!renderer_) {
    error_ = SDL_GetError();
    return;
  }
  // The videos' pictures, as the window shows them; sound is not pictured.
  runtime.system<VideoSystem>().setBackend(
      std::make_unique<DeviceVideoBackend>(runtime.clock(), runtime.log(), runtime.resources()));
  drawer_ = std::make_unique<SceneDrawer>(*renderer_, runtime);
  // The drawer is handed the address of a member, the same one draw() returns by reference, so
  // that record lives no longer than the camera.
  drawer_->keepRecord(&record_);
}

ShotCamera::~ShotCamera() {
  // Taken down in the reverse of the order they were built: the drawer uses the renderer, and the
  // renderer draws into the surface.
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

const DrawRecord& ShotCamera::draw() {
  drawer_->draw(Letterbox::fit(runtime_.device().screen, width_, height_));
  // SDL may hold drawing commands back in a batch; the flush puts them on the surface before
  // save() or pixels() reads it.
  SDL_RenderFlush(renderer_);
  return record_;
}

bool ShotCamera::save(const std::filesystem::path& file, std::string& error) {
  const auto* rows = static_cast<const uint8_t*>(surface_->pixels);
  // A surface's rows may be padded. Without padding its memory can be written as it is; otherwise
  // pixels() first packs the rows tightly.
  if (surface_->pitch == width_ * 4) {
    return savePixelsPng(reinterpret_cast<const uint32_t*>(rows), width_, height_, file, error);
  }
  const ShotPixels p = pixels();
  return savePixelsPng(p.rgb.data(), width_, height_, file, error);
}

ShotPixels ShotCamera::pixels() const {
  ShotPixels p;
  p.width = width_;
  p.height = height_;
  p.rgb.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    // The pitch counts bytes, the target index counts pixels.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    std::memcpy(&p.rgb[static_cast<size_t>(y) * static_cast<size_t>(width_)], row,
                static_cast<size_t>(width_) * 4);
  }
  return p;
}

ShotPixels shrinkShot(const ShotPixels& pixels, int size) {
  ShotPixels out;
  if (pixels.width <= 0 || pixels.height <= 0) return out;
  // Capped at 1, so a small picture is never enlarged. With size 240, 960x480 gives a scale of
  // 0.25 and a 240x120 result.
  const double scale =
      std::min(1.0, static_cast<double>(size) / std::max(pixels.width, pixels.height));
  // At least one pixel each way, or a very long, thin picture would lose its short side.
  out.width = std::max(1, static_cast<int>(pixels.width * scale));
  out.height = std::max(1, static_cast<int>(pixels.height * scale));
  out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // Each small pixel is the mean of four samples of the area it covers:
  // enough for a contact sheet, and quick.
  for (int y = 0; y < out.height; ++y) {
    // The two samples are the start and the middle of the covered span. From 480 rows to 120,
    // small row 1 reads rows 4 and 6. At full size both are the same row, so the picture comes out
    // unchanged.
    const int y0 = y * pixels.height / out.height;
    const int y1 = std::max(y0, ((2 * y + 1) * pixels.height) / (2 * out.height));
    for (int x = 0; x < out.width; ++x) {
      const int x0 = x * pixels.width / out.width;
      const int x1 = std::max(x0, ((2 * x + 1) * pixels.width) / (2 * out.width));
      uint32_t r = 0, g = 0, b = 0;
      for (const int sy : {y0, y1}) {
        for (const int sx : {x0, x1}) {
          const uint32_t p = pixels.rgb[static_cast<size_t>(sy) * pixels.width + sx];
          r += (p >> 16) & 255;
          g += (p >> 8) & 255;
          b += p & 255;
        }
      }
      // The top byte is left at 0, so these pixels must be read in a format without alpha, as the
      // contact sheet does.
      out.rgb[static_cast<size_t>(y) * out.width + x] = ((r / 4) << 16) | ((g / 4) << 8) | (b / 4);
    }
  }
  return out;
}

namespace {
constexpr int kThumb = 240;  // the long side of a picture on a sheet
constexpr int kGap = 12;
constexpr int kRowLabel = 34;
constexpr int kPictureLabel = 26;

void drawLabel(SDL_Renderer& r, TextCache& texts, const std::string& text, int size, int x, int y,
               int width) {
  if (text.empty()) return;
  TextStyle style;
  style.size = size;
  style.align = TTF_WRAPPED_ALIGN_LEFT;
  const CachedTexture& t = texts.text(text, style);
  if (!t.texture) return;
  // A text too long for its place is cut off on the right, neither wrapped nor squeezed.
  const int w = std::min(t.width, width);
  SDL_Rect src{0, 0, w, t.height};
  SDL_Rect dst{x, y, w, t.height};
  SDL_RenderCopy(&r, t.texture, &src, &dst);
}
}  // namespace

bool writeContactSheet(const std::string& title, const std::vector<SheetRow>& rows,
                       const std::filesystem::path& file, std::string& error) {
  // Starting from 1 keeps the sheet's size valid even without rows or pictures.
  int columns = 1;
  int cellW = 1, cellH = 1;
  for (const SheetRow& row : rows) {
    columns = std::max(columns, static_cast<int>(row.pictures.size()));
    for (const auto& [label, p] : row.pictures) {
      cellW = std::max(cellW, p.width);
      cellH = std::max(cellH, p.height);
    }
  }
  // The cell is capped but pictures are drawn at their own size, so callers pass them already
  // shrunk to kThumb or less.
  cellW = std::min(cellW, kThumb);
  cellH = std::min(cellH, kThumb);
  // With cells of 240x120, a row takes 34 + 120 + 26 + 12 = 192 px, and three columns make a sheet
  // 12 + 3 * 252 = 768 px wide.
  const int rowH = kRowLabel + cellH + kPictureLabel + kGap;
  const int width = kGap + columns * (cellW + kGap);
  const int height = kRowLabel + kGap + static_cast<int>(rows.size()) * rowH;
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = sheet ? SDL_CreateSoftwareRenderer(sheet) : nullptr;
  if (!r) {
    error = SDL_GetError();
    if (sheet) SDL_FreeSurface(sheet);
    return false;
  }
  bool ok = true;
  {
    Log log;
    log.setEcho(false);
    // The text cache is built on the renderer, so this inner block ends its life before the
    // renderer is destroyed.
    TextCache texts(*r, log);
    SDL_SetRenderDrawColor(r, 40, 40, 48, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    drawLabel(*r, texts, title, 22, kGap, 4, width - 2 * kGap);
    int y = kRowLabel + kGap;
    for (const SheetRow& row : rows) {
      drawLabel(*r, texts, row.label, 20, kGap, y, width - 2 * kGap);
      int x = kGap;
      for (const auto& [label, p] : row.pictures) {
        // The surface borrows the pixels without copying them, so they must outlive it. RGB888 has
        // no alpha, so a top byte of 0 does not make the picture transparent.
        SDL_Surface* pic =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p.rgb.data()), p.width,
                                               p.height, 32, p.width * 4, SDL_PIXELFORMAT_RGB888);
        SDL_Texture* t = pic ? SDL_CreateTextureFromSurface(r, pic) : nullptr;
        // A picture that cannot become a texture leaves its cell blank; its label and the cells
        // after it keep their places.
        if (t) {
          SDL_Rect dst{x + (cellW - p.width) / 2, y + kRowLabel, p.width, p.height};
          SDL_RenderCopy(r, t, nullptr, &dst);
          SDL_DestroyTexture(t);
        }
        if (pic) SDL_FreeSurface(pic);
        drawLabel(*r, texts, label, 15, x, y + kRowLabel + cellH + 4, cellW);
        x += cellW + kGap;
      }
      y += rowH;
    }
    SDL_RenderFlush(r);
    ShotPixels p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
      std::memcpy(&p.rgb[static_cast<size_t>(y) * static_cast<size_t>(width)],
                  static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch,
                  static_cast<size_t>(width) * 4);
    }
    ok = savePixelsPng(p.rgb.data(), width, height, file, error);
  }
  // The renderer goes before the surface it draws into.
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(sheet);
  return ok;
}

}  // namespace nuko
