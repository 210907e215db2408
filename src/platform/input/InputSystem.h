#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/InputScript.h"
#include "platform/input/PointerEventRelay.h"
#include "platform/scene/RuntimeSystem.h"

namespace nuko {

class Runtime;
class SceneNode;

// Touch and keys. Everything a person does reaches the scene in the Input
// phase of a frame, before any onFrame, so that "pressed this frame" holds
// for the whole frame that follows. Headless runs play an InputScript; tests
// may also call the deliveries below directly.
class InputSystem : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Input;
  explicit InputSystem(Runtime& runtime) : runtime_(runtime) {}

  void update(Runtime& runtime) override;
  void onSceneUnloading() override { dragged_.reset(); }

  // Whether the back key went down in the current frame (and no layer has
  // taken it yet).
  bool backKeyPressed() const;
  // A layer on top (a panel) answers this frame's back key by closing: the
  // layers under it see no back key.
  void takeBackKey() { backFrame_.reset(); }
  // The pointer's screen position in pixels, x to the right, y upwards.
  Vec2 pointerPosition() const { return pointer_; }
  void setPointerPosition(Vec2 p) { pointer_ = p; }

  // Plays a script from now on; its times are unscaled app time.
  void play(InputScript script);
  bool scriptDone() const { return next_ >= script_.actions.size(); }

  // The back key goes down in the next Input phase.
  void pressBack() { backQueued_ = true; }

  // Deliveries, at once. Each reports a problem (no such node, nothing to
  // press) as one line of the runtime log and returns false. A node that
  // its GroupAlphas hide or hold back (groupsAllowInput) takes no touch.
  bool tap(SceneNode& node);
  bool toggle(SceneNode& node);
  // Presses on `node` (at its position), drags the pointer to x; `release`
  // ends the drag there.
  bool drag(SceneNode& node, float x, bool release);
  bool release(SceneNode& node);
  bool slide(SceneNode& node, float value);
  bool tapWord(SceneNode& node, int32_t index);
  bool enter(SceneNode& trigger, SceneNode& collider);

 private:
  void perform(const InputAction& action);
  SceneNode* findNode(const std::string& path, const char* action);
  // Whether the GroupAlphas above `node` keep it from touches (logged).
  bool groupsRefuse(SceneNode& node, const char* action);
  bool relayTo(SceneNode& node, PointerEventKind kind, Vec2 delta);

  Runtime& runtime_;
  Vec2 pointer_;
  bool backQueued_ = false;
  std::optional<uint64_t> backFrame_;
  InputScript script_;
  size_t next_ = 0;
  Ref<SceneNode> dragged_;
};

// The facilities by the names the app's code uses.
Vec2 pointerPosition();
bool backKeyPressed();

}  // namespace nuko
