/*
 * Works out how many pixels one canvas unit takes and fits a node and its UiRect to the screen.
 * apply() scales the node and gives the rectangle the screen's size divided by that scale. Both
 * setters end in apply(). applyScreen must store the new metrics first, because each canvas reads
 * them back through screen().
 */
#include "platform/ui/UiCanvas.h"

#include <algorithm>
#include <array>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/UiRect.h"

namespace nuko {

namespace {
constexpr std::array kCanvasMatches{
    EnumEntry{"Width", static_cast<int32_t>(CanvasMatch::Width)},
    EnumEntry{"Height", static_cast<int32_t>(CanvasMatch::Height)},
    EnumEntry{"ShorterSide", static_cast<int32_t>(CanvasMatch::ShorterSide)},
    EnumEntry{"Fit", static_cast<int32_t>(CanvasMatch::Fit)},
};
}  // namespace

std::span<const EnumEntry> enumEntries(CanvasMatch) {
  return kCanvasMatches;
}

void UiCanvas::describe(ClassBuilder<UiCanvas>& b) {
  b.kind("UiCanvas");
  b.needs<UiRect>();
  b.field("referenceSize", &UiCanvas::referenceSize_);
  b.field("match", &UiCanvas::match_);
}

// With a 1080x1920 reference on a 1920x1080 screen, Width gives about 1.78, Height and Fit 0.5625,
// and ShorterSide 1. Sides below 1 count as 1, so there is no division by zero and the scale stays
// above zero for size() to divide by.
float UiCanvas::scaleFor(Vec2 reference, CanvasMatch match, ScreenMetrics screen) {
  const float w = static_cast<float>(std::max(screen.width, 1));
  const float h = static_cast<float>(std::max(screen.height, 1));
  const float rw = std::max(reference.x, 1.0f), rh = std::max(reference.y, 1.0f);
  switch (match) {
    case CanvasMatch::Width:
      return w / rw;
    case CanvasMatch::Height:
      return h / rh;
    case CanvasMatch::ShorterSide:
      return std::min(w, h) / std::min(rw, rh);
    case CanvasMatch::Fit:
      return std::min(w / rw, h / rh);
  }
  return 1;
}

ScreenMetrics UiCanvas::screen() const {
  // A node without a runtime of its own falls back to the current one; with neither, default
  // metrics are used.
  Runtime* rt = node().runtime() ? node().runtime() : Runtime::currentOrNull();
  return rt ? rt->device().screen : ScreenMetrics{};
}

float UiCanvas::scale() const {
  return scaleFor(referenceSize_, match_, screen());
}

Vec2 UiCanvas::size() const {
  const ScreenMetrics s = screen();
  const float k = scale();
  return {static_cast<float>(s.width) / k, static_cast<float>(s.height) / k};
}

void UiCanvas::setReferenceSize(Vec2 size) {
  referenceSize_ = size;
  apply();
}

void UiCanvas::setMatch(CanvasMatch m) {
  match_ = m;
  apply();
}

void UiCanvas::apply() {
  auto* rect = node().getComponent<UiRect>();
  if (!rect) return;
  const float k = scale();
  node().setLocalScale({k, k, 1});
  // The rectangle's own layout is in the parent's units (the screen's
  // pixels); its size is in canvas units, scaled by the node to the screen.
  rect->placeAsCanvas(size());
}

bool applyScreen(Runtime& runtime, ScreenMetrics screen) {
  if (runtime.device().screen == screen) return false;
  runtime.device().screen = screen;
  for (size_t i = 0; i < runtime.roots().size(); ++i) {
    SceneNode& root = *runtime.roots()[i];
    for (UiCanvas* c : root.getComponentsInChildren<UiCanvas>(true)) c->apply();
    // Also lays out a root whose UiRect has no canvas, since it is anchored to the screen
    // directly.
    if (auto* r = root.getComponent<UiRect>()) r->layout();
  }
  return true;
}

}  // namespace nuko
