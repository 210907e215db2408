#pragma once

#include "tween/AxisTween.h"

namespace nuko {

// Tweens the node's local rotation as Euler angles in degrees, one axis at a
// time: z, then x, then y about the parent's axes (see Quat::fromEuler).
// Reading back may give another triple for the same rotation, so while the
// node is left to this component its own triple carries on.
class RotationAxisTween : public ComponentOf<RotationAxisTween, AxisTween> {
 public:
  static constexpr AxisCallbacks kCallbacks{{
      {"RotationAxisTween_onstartXtween", "RotationAxisTween_onupdateXtween",
       "RotationAxisTween_oncompletedXtween"},
      {"RotationAxisTween_onstartYtween", "RotationAxisTween_onupdateYtween",
       "RotationAxisTween_oncompletedYtween"},
      {"RotationAxisTween_onstartZtween", "RotationAxisTween_onupdateZtween",
       "RotationAxisTween_oncompletedZtween"},
  }};

  static void describe(ClassBuilder<RotationAxisTween>& b);

 protected:
  const AxisCallbacks& callbacks() const override { return kCallbacks; }
  Vec3 readProperty() const override { return node().localEulerAngles(); }
  void writeProperty(Vec3 value) override { node().setLocalEulerAngles(value); }
};

}  // namespace nuko
