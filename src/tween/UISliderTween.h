#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"
#include "platform/ui/SliderControl.h"
#include "tween/EaseType.h"
#include "tween/LoopType.h"
#include "tween/ValueTweenRequest.h"

namespace nuko {

// Moves the node's SliderControl from where it stands (`StartValue`) to a
// value given with the call. The run goes to the value as given, the handle
// stays inside the slider's range, and the standing value becomes the end
// clamped into the range.
class UISliderTween : public ComponentOf<UISliderTween> {
 public:
  static constexpr TweenCallbackNames kCallbacks{"UISliderTween_onstarttween",
                                                 "UISliderTween_onupdatetween",
                                                 "UISliderTween_oncompletedtween"};

  float StartValue = 0;
  float Delay = 0;
  float Duration = 0;
  EaseType Ease = EaseType::Linear;
  LoopType Loop = LoopType::None;
  bool IgnoreTimeScale = false;
  SceneEvent<> OnStart;
  SceneEvent<> OnCompleted;

  static void describe(ClassBuilder<UISliderTween>& b);

  void PlayTween(float endValue);
  void AddPlayTween(float ammount) { PlayTween(StartValue + ammount); }
  // Demonstration: from a quarter of the maximum to three quarters.
  void Test();

  void onCreated() override;
  void onActivated() override;

  void onStartTween();
  void onUpdateTween(float value);
  void onCompletedTween();

  bool playing() const { return isPlaying; }

 private:
  SliderControl& slider();
  // Into [minimum, maximum], read anew each time.
  float clamped(float value);

  SliderControl* _slider = nullptr;
  bool isPlaying = false;
  float _endValue = 0;
};

}  // namespace nuko
