/*
 * Binds the shared axis tweening to local scale, with defaults that leave a node at scale 1.
 */
#pragma once

#include "tween/AxisTween.h"

namespace nuko {

// Tweens the node's local scale, one axis at a time.
class ScaleAxisTween : public ComponentOf<ScaleAxisTween, AxisTween> {
 public:
  // One entry per axis in x, y, z order, matching the index used by run.
  static constexpr AxisCallbacks kCallbacks{{
      {"ScaleAxisTween_onstartXtween", "ScaleAxisTween_onupdateXtween",
       "ScaleAxisTween_oncompletedXtween"},
      {"ScaleAxisTween_onstartYtween", "ScaleAxisTween_onupdateYtween",
       "ScaleAxisTween_oncompletedYtween"},
      {"ScaleAxisTween_onstartZtween", "ScaleAxisTween_onupdateZtween",
       "ScaleAxisTween_oncompletedZtween"},
  }};

  // The first frame writes From even when no tween ever starts, so an unset From must be a usable
  // scale; 1 on each axis is neutral.
  ScaleAxisTween() {
    From = {1, 1, 1};
    To = {1, 1, 1};
  }

  static void describe(ClassBuilder<ScaleAxisTween>& b);

 protected:
  const AxisCallbacks& callbacks() const override { return kCallbacks; }
  Vec3 readProperty() const override { return node().localScale(); }
  void writeProperty(Vec3 value) override { node().setLocalScale(value); }
};

}  // namespace nuko
