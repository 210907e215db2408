#pragma once

#include <array>
#include <string_view>

#include "platform/tween/Easing.h"
#include "platform/tween/LoopMode.h"
#include "platform/tween/TweenParams.h"
#include "tween/EaseType.h"
#include "tween/LoopType.h"

namespace nuko {

// Curve and loop mode names for the engine, and the engine's parameter keys.
// A class of constants only; the tables are fixed at compile time.
class TweenNames {
 public:
  TweenNames() = delete;

  static constexpr std::array<std::string_view, kEaseTypeCount> easeTypes = [] {
    std::array<std::string_view, kEaseTypeCount> names{};
    for (size_t i = 0; i < kEaseTypeCount; ++i) names[i] = kCurves[i].name;
    return names;
  }();
  static constexpr std::array<std::string_view, kLoopTypeCount> loopTypes = kLoopModeNames;

  static constexpr std::string_view delay = tweenParamKey(TweenParam::Delay);
  static constexpr std::string_view time = tweenParamKey(TweenParam::Time);
  static constexpr std::string_view speed = tweenParamKey(TweenParam::Speed);
  static constexpr std::string_view from = tweenParamKey(TweenParam::From);
  static constexpr std::string_view to = tweenParamKey(TweenParam::To);
  static constexpr std::string_view onStart = tweenParamKey(TweenParam::OnStart);
  static constexpr std::string_view onStartTarget = tweenParamKey(TweenParam::OnStartTarget);
  static constexpr std::string_view onStartParams = tweenParamKey(TweenParam::OnStartParams);
  static constexpr std::string_view onUpdate = tweenParamKey(TweenParam::OnUpdate);
  static constexpr std::string_view onUpdateTarget = tweenParamKey(TweenParam::OnUpdateTarget);
  static constexpr std::string_view onUpdateParams = tweenParamKey(TweenParam::OnUpdateParams);
  static constexpr std::string_view onComplete = tweenParamKey(TweenParam::OnComplete);
  static constexpr std::string_view onCompleteTarget = tweenParamKey(TweenParam::OnCompleteTarget);
  static constexpr std::string_view onCompleteParams = tweenParamKey(TweenParam::OnCompleteParams);
  static constexpr std::string_view ignoreTimescale = tweenParamKey(TweenParam::IgnoreTimeScale);
  static constexpr std::string_view easeType = tweenParamKey(TweenParam::EaseType);
  static constexpr std::string_view loopType = tweenParamKey(TweenParam::LoopType);
  static constexpr std::string_view amount = tweenParamKey(TweenParam::Amount);

  // Values outside the enumeration (from a cast in code) give an empty name,
  // which the engine reports and runs as linear, or once.
  static constexpr std::string_view Ease(EaseType type) {
    auto i = static_cast<size_t>(type);
    return i < easeTypes.size() ? easeTypes[i] : std::string_view();
  }
  static constexpr std::string_view Loop(LoopType type) {
    auto i = static_cast<size_t>(type);
    return i < loopTypes.size() ? loopTypes[i] : std::string_view();
  }
};

}  // namespace nuko
