#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/RuntimeSystem.h"
#include "window/SceneDrawer.h"

namespace nuko {

// Turns the presses, moves and releases of a mouse or a finger, in design
// pixels, into the input facility's deliveries, the same ones that input
// scripts make: a press and release on the same control taps it (buttons,
// toggles, colliders); a press that moves on a PointerEventRelay drags it;
// a press on a slider slides it to the point under the finger; a press and
// release on the same word of a subtitle that has words taps that word.
class PointerInput {
 public:
  // `drawer` (may be null: no word taps) says which letter is under a point.
  PointerInput(Runtime& runtime, SceneDrawer* drawer) : runtime_(runtime), drawer_(drawer) {}

  void press(Vec2 design);
  void move(Vec2 design);
  void release(Vec2 design);

 private:
  static constexpr float kDragStart = 12;  // design pixels before a press drags

  void slideTo(SceneNode& node, Vec2 design);
  // The subtitle and word under a point, if it is the top-most thing there.
  std::pair<SceneNode*, int32_t> wordAt(Vec2 design);

  Runtime& runtime_;
  SceneDrawer* drawer_;
  Ref<SceneNode> pressed_;
  Ref<SceneNode> pressedLabel_;
  int32_t pressedWord_ = -1;
  Vec2 downAt_;
  bool dragging_ = false;
};

// What the person did in the window since the last frame, handed to a
// PointerInput in the Input phase of the next frame, where every input
// reaches the scene: a scene activated at the end of the last frame has had
// its first frame by then. Touches that find no PointerInput (its window has
// gone) are dropped.
class PointerQueue : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Input;
  enum class Kind : uint8_t { Press, Move, Release };

  explicit PointerQueue(Runtime&) {}
  void bind(std::weak_ptr<PointerInput> pointer) { pointer_ = std::move(pointer); }
  void push(Kind kind, Vec2 design) { events_.push_back({kind, design}); }
  void update(Runtime& runtime) override;

 private:
  struct Event {
    Kind kind;
    Vec2 design;
  };
  std::weak_ptr<PointerInput> pointer_;
  std::vector<Event> events_;
};

}  // namespace nuko
