#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"
#include "story/CurrentFrameChangeEvent.h"

namespace nuko {

// The frame camera: sits on the story strip's UiRect and moves the strip so
// that the current frame stands in view, gliding to the next frame or
// jumping at once, and announces every change of the current frame through
// the class-wide OnCurrentFrameChange. It glides on only onto a frame the
// strip shows.
class MovieCameraAnimation : public ComponentOf<MovieCameraAnimation> {
 public:
  static constexpr float kFramePitch = 520;
  static constexpr float kStripY = 50;

  float timeTakenDuringLerp = 1;
  int32_t currentFramePosition = 0;

  // Class-wide: it outlives scenes; frames join and leave it themselves.
  static thread_local CurrentFrameChangeEvent OnCurrentFrameChange;

  static void describe(ClassBuilder<MovieCameraAnimation>& b);

  void onFirstFrame() override;
  void onFixedStep() override;

  void GotoNext();
  void JumpNext();
  void JumpTo(int32_t frame);

  bool isLerping() const { return _isLerping; }
  // The strip's anchored position for current frame n.
  static Vec2 stripPosition(int32_t frame) { return {-kFramePitch * frame, kStripY}; }

 private:
  void StartLerping();
  // Whether a shown frame of the strip carries `frame` (always, on a strip
  // without frames).
  bool stripShows(int32_t frame) const;
  void announce(int32_t frame);
  UiRect& strip();

  Ref<UiRect> rect_;
  bool _isLerping = false;
  Vec2 _startPosition;
  Vec2 _endPosition;
  // Kept in double: the clock counts whole nanoseconds and a float would
  // lose them after a few minutes of story.
  double _timeStartedLerping = 0;
};

}  // namespace nuko
