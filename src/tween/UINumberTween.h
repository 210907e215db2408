#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"
#include "platform/ui/TextLabel.h"
#include "tween/EaseType.h"
#include "tween/LoopType.h"
#include "tween/ValueTweenRequest.h"

namespace nuko {

// Counts the number in the node's TextLabel from where it stands
// (`StartValue`) to a value given with the call; at the run's completion that
// value becomes the standing one. Calls made while a run plays are dropped.
// The text follows `StringFormat` (see NumberFormat.h); a pattern that cannot
// be applied shows the general format instead and logs one error. Numbers
// take the decimal separator of the device's language ("2,5" in Spanish).
class UINumberTween : public ComponentOf<UINumberTween> {
 public:
  static constexpr TweenCallbackNames kCallbacks{"UINumberTween_onstarttween",
                                                 "UINumberTween_onupdatetween",
                                                 "UINumberTween_oncompletedtween"};
  // The help box the authoring tools show under StringFormat.
  static constexpr std::string_view kStringFormatHelp =
      "Format of the text, the number standing for {0}.\n"
      "With ForceInteger: {0:d} integer, {0:x4} hexadecimal.\n"
      "Without it: {0:e} scientific, {0:f} fixed point.";
  static constexpr float kStringFormatHelpHeight = 48;

  float StartValue = 0;
  bool ForceInteger = false;
  std::string StringFormat;
  float Delay = 0;
  float Duration = 0;
  EaseType Ease = EaseType::Linear;
  LoopType Loop = LoopType::None;
  bool IgnoreTimeScale = false;
  SceneEvent<> OnStart;
  SceneEvent<> OnCompleted;

  static void describe(ClassBuilder<UINumberTween>& b);

  void PlayTween(float endValue);
  void AddPlayTween(float ammount) { PlayTween(StartValue + ammount); }
  // Demonstration: counts up by 100.
  void Test() { PlayTween(StartValue + 100); }

  void onCreated() override;
  void onActivated() override;

  void onStartTween();
  void onUpdateTween(float value);
  void onCompletedTween();

  bool playing() const { return isPlaying; }
  // The text for `value` under the current settings.
  std::string format(float value);

 private:
  TextLabel* _text = nullptr;
  bool isPlaying = false;
  float _endValue = 0;
  bool formatErrorLogged_ = false;
};

}  // namespace nuko
