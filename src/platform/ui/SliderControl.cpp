#include "platform/ui/SliderControl.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/FieldCodec.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {


void SliderControl::describe(ClassBuilder<SliderControl>& b) {
  b.kind("SliderControl");
  b.field("minValue", &SliderControl::minValue_);
  b.field("maxValue", &SliderControl::maxValue_);
  b.field("value", &SliderControl::value_);
  b.field("interactable", &SliderControl::interactable_);
  b.field("onValueChanged", &SliderControl::onValueChanged);
  b.method<&SliderControl::setValue>("setValue");
}

// std::clamp with lo > hi is undefined; a range authored backwards still
// holds the values between its two ends. NaN is taken as the lower end.
float SliderControl::clamped(float v) const {
  float lo = std::min(minValue_, maxValue_);
  float hi = std::max(minValue_, maxValue_);
  if (std::isnan(v)) return lo;
  return std::clamp(v, lo, hi);
}

void SliderControl::setValue(float v) {
  float next = clamped(v);
  if (next == value_) return;
  value_ = next;
  traceWidget(*this, "slider", {{"value", value_}});
  onValueChanged.invoke(value_);
}

void SliderControl::setMinValue(float v) {
  minValue_ = v;
  setValue(value_);
}

void SliderControl::setMaxValue(float v) {
  maxValue_ = v;
  setValue(value_);
}

float SliderControl::normalizedValue() const {
  float span = maxValue_ - minValue_;
  return span == 0 ? 0.0f : (value_ - minValue_) / span;
}

}  // namespace nuko
