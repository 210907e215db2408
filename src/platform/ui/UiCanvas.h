#pragma once

#include <span>

#include "platform/core/EnumEntry.h"
#include "platform/core/Math.h"
#include "platform/device/ScreenMetrics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace nuko {

class Runtime;

// Which side of the screen a canvas matches to its reference size.
// - Width, Height: that side of the screen shows that side of the reference;
// - ShorterSide: the screen's shorter side shows the reference's shorter side
//   (a portrait reference turned on its side keeps its width on the height);
// - Fit: the whole reference is shown, as large as the screen allows (the
//   limiting side matched).
enum class CanvasMatch { Width, Height, ShorterSide, Fit };
std::span<const EnumEntry> enumEntries(CanvasMatch);

// The root of a screen's layout. Its node's UiRect is the whole screen, in
// canvas units: the reference size scaled by the match rule, so one canvas
// unit is `scale()` pixels and the rectangle takes the screen's own shape.
// Its children anchor to the real screen's edges and corners; what must stay
// whole (a story's view) stands in a fixed-size rectangle of reference units
// inside it. The canvas sets its node's UiRect (centred on the origin, the
// screen's middle) and scale; a change of the screen lays it out again
// (`applyScreen`).
class UiCanvas : public ComponentOf<UiCanvas> {
 public:
  static void describe(ClassBuilder<UiCanvas>& b);

  Vec2 referenceSize() const { return referenceSize_; }
  void setReferenceSize(Vec2 size);
  CanvasMatch match() const { return match_; }
  void setMatch(CanvasMatch m);

  // Pixels per canvas unit on a screen.
  static float scaleFor(Vec2 reference, CanvasMatch match, ScreenMetrics screen);
  float scale() const;
  // The canvas's rectangle size in canvas units: the screen divided by the scale.
  Vec2 size() const;

  // Sets the node's UiRect and scale for the screen as it is now.
  void apply();

  void onCreated() override { apply(); }

 private:
  ScreenMetrics screen() const;

  Vec2 referenceSize_{1080, 1920};
  CanvasMatch match_ = CanvasMatch::Width;
};

// Gives the runtime a new screen (a window resized or turned, full screen
// entered) and, when it changed, lays out every root again: canvases first,
// then the rectangles under them. Returns whether anything changed.
bool applyScreen(Runtime& runtime, ScreenMetrics screen);

}  // namespace nuko
