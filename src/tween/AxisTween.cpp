/*
 * Launches one float tween per enabled axis and merges their separate updates back into a single
 * Vec3 property. Launches come from PlayTween, ReverseTween or the first onFrame with AutoStart
 * set. Updates return through the named callbacks to setAxis, which works on the triple shared by
 * the three axes.
 */
#include "tween/AxisTween.h"

namespace nuko {

namespace {

float& coordinate(Vec3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

// No onActivated: the automatic run happens once in a component's life.
void AxisTween::onFrame() {
  if (!AutoStart || AutoLaunched) return;
  // Set before the launch, so later frames return early; a manual PlayTween leaves it alone and
  // does not prevent the automatic run.
  AutoLaunched = true;
  PlayTween();
}

void AxisTween::run(bool backward) {
  struct Axis {
    bool use;
    float delay;
    float duration;
    EaseType ease;
    LoopType loop;
  };
  const std::array<Axis, 3> axes{{{UseXAxis, XDelay, XDuration, XEase, XLoop},
                                  {UseYAxis, YDelay, YDuration, YEase, YLoop},
                                  {UseZAxis, ZDelay, ZDuration, ZEase, ZLoop}}};
  Vec3 from = From;
  Vec3 to = To;
  for (int i = 0; i < 3; ++i) {
    const Axis& a = axes[static_cast<size_t>(i)];
    if (!a.use) continue;
    float start = coordinate(from, i);
    float end = coordinate(to, i);
    // Only the end values swap; delay, ease and loop stay as authored.
    if (backward) std::swap(start, end);
    startValueTween(node(), start, end,
                    TweenTiming{a.delay, a.duration, TweenNames::Ease(a.ease),
                                TweenNames::Loop(a.loop), IgnoreTimeScale},
                    callbacks()[static_cast<size_t>(i)]);
  }
}

void AxisTween::setAxis(int axis, float value) {
  Vec3 current = readProperty();
  Vec3 v = wrote_ && current == readAfterWrite_ ? written_ : current;
  coordinate(v, axis) = value;
  write(v);
}

void AxisTween::write(Vec3 value) {
  writeProperty(value);
  wrote_ = true;
  written_ = value;
  // Read back at once, because the property may answer with another triple than the one written.
  readAfterWrite_ = readProperty();
}

}  // namespace nuko
