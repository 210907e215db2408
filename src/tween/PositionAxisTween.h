/*
 * Binds the shared axis tweening to world position by supplying the read, the write and the
 * callback names that AxisTween asks for.
 */
#pragma once

#include "tween/AxisTween.h"

namespace nuko {

// Tweens the node's world position, one axis at a time.
class PositionAxisTween : public ComponentOf<PositionAxisTween, AxisTween> {
 public:
  // Ordered x, y, z: run picks an entry by axis index, and describeShared registers the methods in
  // that same order.
  static constexpr AxisCallbacks kCallbacks{{
      {"PositionAxisTween_onstartXtween", "PositionAxisTween_onupdateXtween",
       "PositionAxisTween_oncompletedXtween"},
      {"PositionAxisTween_onstartYtween", "PositionAxisTween_onupdateYtween",
       "PositionAxisTween_oncompletedYtween"},
      {"PositionAxisTween_onstartZtween", "PositionAxisTween_onupdateZtween",
       "PositionAxisTween_oncompletedZtween"},
  }};

  static void describe(ClassBuilder<PositionAxisTween>& b);

 protected:
  const AxisCallbacks& callbacks() const override { return kCallbacks; }
  // In world space, a moved parent also changes this read, so setAxis then starts from the new
  // position.
  Vec3 readProperty() const override { return node().position(); }
  void writeProperty(Vec3 value) override { node().setPosition(value); }
};

}  // namespace nuko
