#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace nuko {

// A value between a minimum and a maximum. The value is always kept inside
// them; a change raises `onValueChanged` with the new value and is traced as
// "slider". Limits given the wrong way round are read as the range between
// them.
class SliderControl : public ComponentOf<SliderControl> {
 public:
  static void describe(ClassBuilder<SliderControl>& b);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v) { value_ = clamped(v); }
  // The value's place in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }

  void onFieldsLoaded() override { value_ = clamped(value_); }

  SceneEvent<float> onValueChanged;

 private:
  float clamped(float v) const;

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool interactable_ = true;
};

}  // namespace nuko
