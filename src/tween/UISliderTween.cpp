/*
 * Drives the node's SliderControl from StartValue to a requested value. PlayTween gives the run to
 * the engine, whose updates are clamped to the slider's range before they are written, and
 * completion makes the clamped end the next StartValue. While isPlaying is set, further calls are
 * dropped; activation clears it and shows StartValue.
 */
#include "tween/UISliderTween.h"

#include <algorithm>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneNode.h"

namespace nuko {


void UISliderTween::describe(ClassBuilder<UISliderTween>& b) {
  b.kind("UISliderTween");
  b.needs<SliderControl>();
  b.field("StartValue", &UISliderTween::StartValue);
  b.field("Delay", &UISliderTween::Delay);
  b.field("Duration", &UISliderTween::Duration);
  b.field("Ease", &UISliderTween::Ease);
  b.field("Loop", &UISliderTween::Loop);
  b.field("IgnoreTimeScale", &UISliderTween::IgnoreTimeScale);
  b.field("OnStart", &UISliderTween::OnStart);
  b.field("OnCompleted", &UISliderTween::OnCompleted);
  b.method<&UISliderTween::PlayTween>("PlayTween");
  b.method<&UISliderTween::AddPlayTween>("AddPlayTween");
  b.method<&UISliderTween::Test>("Test");
  b.method<&UISliderTween::onStartTween>(kCallbacks.start);
  b.method<&UISliderTween::onUpdateTween>(kCallbacks.update);
  b.method<&UISliderTween::onCompletedTween>(kCallbacks.complete);
}

SliderControl& UISliderTween::slider() {
  if (!_slider) _slider = node().getComponent<SliderControl>();
  return *_slider;
}

float UISliderTween::clamped(float value) {
  const float a = slider().minValue();
  const float b = slider().maxValue();
  // std::clamp needs a low bound no greater than the high one, so the two are ordered first: a
  // slider with minimum 10 and maximum 0 still limits 12 to 10.
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

void UISliderTween::onCreated() {
  _slider = node().getComponent<SliderControl>();
}

void UISliderTween::onActivated() {
  isPlaying = false;
  StartValue = clamped(StartValue);
  slider().setValue(StartValue);
}

void UISliderTween::PlayTween(float endValue) {
  if (isPlaying) return;
  // Clamped so that the StartValue set at completion lies in range: on a 0 to 1 slider, a request
  // for 1.5 leaves 1.
  _endValue = clamped(endValue);
  startValueTween(
      node(), StartValue, endValue,
      TweenTiming{Delay, Duration, TweenNames::Ease(Ease), TweenNames::Loop(Loop), IgnoreTimeScale},
      kCallbacks);
  isPlaying = true;
}

void UISliderTween::Test() {
  StartValue = slider().maxValue() / 4;
  PlayTween(slider().maxValue() * 3 / 4);
}

void UISliderTween::onUpdateTween(float value) {
  slider().setValue(clamped(value));
}

void UISliderTween::onStartTween() {
  isPlaying = true;
  OnStart.invoke();
}

void UISliderTween::onCompletedTween() {
  // Listeners still find the old StartValue and isPlaying set, so a PlayTween they issue is
  // dropped.
  OnCompleted.invoke();
  isPlaying = false;
  StartValue = _endValue;
}

}  // namespace nuko
