#include "story/MovieCameraAnimation.h"

#include <fmt/format.h>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "story/FrameDefinition.h"
#include "story/StoryClock.h"

namespace nuko {

thread_local CurrentFrameChangeEvent MovieCameraAnimation::OnCurrentFrameChange;

void MovieCameraAnimation::describe(ClassBuilder<MovieCameraAnimation>& b) {
  b.kind("MovieCameraAnimation");
  b.needs<UiRect>();
  b.field("timeTakenDuringLerp", &MovieCameraAnimation::timeTakenDuringLerp);
  b.field("currentFramePosition", &MovieCameraAnimation::currentFramePosition);
  b.method<&MovieCameraAnimation::GotoNext>("GotoNext");
  b.method<&MovieCameraAnimation::JumpNext>("JumpNext");
  b.method<&MovieCameraAnimation::JumpTo>("JumpTo");
}

UiRect& MovieCameraAnimation::strip() {
  // Bound on the first frame; a call by name may come earlier.
  if (!rect_) rect_ = node().getComponent<UiRect>();
  return *rect_;
}

void MovieCameraAnimation::onFirstFrame() {
  rect_ = node().getComponent<UiRect>();
  currentFramePosition = 0;
  JumpTo(0);
}

void MovieCameraAnimation::announce(int32_t frame) {
  // The frame a person now looks at, for the trace; then the frames hear it.
  runtime().trace().emit("frame", {{"frame", frame}});
  OnCurrentFrameChange.raise(frame);
}

void MovieCameraAnimation::GotoNext() {
  if (_isLerping) return;
  // A press on the frame before the current one also asks to go on; at the
  // end of the strip or of a branch not yet opened that would leave the
  // child looking at no frame, with nothing left to press.
  int32_t next = currentFramePosition + 1;
  if (!stripShows(next)) {
    runtime().log().info(fmt::format(
        "MovieCameraAnimation.GotoNext on \"{}\": no shown frame {} on the strip; stays",
        node().path(), next));
    return;
  }
  StartLerping();
}

bool MovieCameraAnimation::stripShows(int32_t frame) const {
  std::vector<FrameDefinition*> all = node().getComponentsInChildren<FrameDefinition>(true);
  if (all.empty()) return true;  // a strip of plain pictures: nothing to hold it to
  for (const FrameDefinition* f : all) {
    if (f->frameIndex == frame && f->node().activeInHierarchy()) return true;
  }
  return false;
}

void MovieCameraAnimation::StartLerping() {
  int32_t n = currentFramePosition + 1;
  currentFramePosition = n;
  announce(n);
  _isLerping = true;
  _timeStartedLerping = runtime().clock().time();
  _startPosition = strip().anchoredPosition();
  _endPosition = stripPosition(n);
}

void MovieCameraAnimation::onFixedStep() {
  if (!_isLerping) return;
  double t =
      storyclock::progress(runtime().clock().time(), _timeStartedLerping, timeTakenDuringLerp);
  if (t >= 1) {
    // Exactly at the end, not within a rounding of it.
    strip().setAnchoredPosition(_endPosition);
    _isLerping = false;
    return;
  }
  strip().setAnchoredPosition(lerp(_startPosition, _endPosition, clamp01(static_cast<float>(t))));
}

void MovieCameraAnimation::JumpNext() {
  if (_isLerping) return;
  int32_t n = currentFramePosition + 1;
  currentFramePosition = n;
  announce(n);
  strip().setAnchoredPosition(stripPosition(n));
}

void MovieCameraAnimation::JumpTo(int32_t frame) {
  if (_isLerping) return;
  currentFramePosition = frame;
  announce(frame);
  strip().setAnchoredPosition(stripPosition(frame));
}

}  // namespace nuko
