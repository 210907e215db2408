#pragma once

// The named parameters of one tween request. A caller fills them by key, in
// any order; the engine reads them once, when the tween starts. The keys are
// the engine's own (kTweenParamKeys); a key the engine does not know, or a
// value of the wrong type for its key, is reported when the tween starts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace nuko {

class SceneNode;

enum class TweenParam : uint8_t {
  Delay,
  Time,
  Speed,
  From,
  To,
  OnStart,
  OnStartTarget,
  OnStartParams,
  OnUpdate,
  OnUpdateTarget,
  OnUpdateParams,
  OnComplete,
  OnCompleteTarget,
  OnCompleteParams,
  IgnoreTimeScale,
  EaseType,
  LoopType,
  Amount,
};

inline constexpr size_t kTweenParamCount = 18;

inline constexpr std::array<std::string_view, kTweenParamCount> kTweenParamKeys{"delay",
                                                                                "time",
                                                                                "speed",
                                                                                "from",
                                                                                "to",
                                                                                "onStart",
                                                                                "onStartTarget",
                                                                                "onStartParams",
                                                                                "onUpdate",
                                                                                "onUpdateTarget",
                                                                                "onUpdateParams",
                                                                                "onComplete",
                                                                                "onCompleteTarget",
                                                                                "onCompleteParams",
                                                                                "ignoreTimeScale",
                                                                                "easeType",
                                                                                "loopType",
                                                                                "amount"};

constexpr std::string_view tweenParamKey(TweenParam p) {
  return kTweenParamKeys[static_cast<size_t>(p)];
}

// One parameter value. Texts (curve, loop mode and method names) are interned
// as they are set, so neither the engine nor the frame loop hashes strings.
using TweenArg = std::variant<std::monostate, bool, int32_t, double, Vec2, Vec3, Color, Name,
                              Ref<SceneNode>, Value>;

class TweenParams {
 public:
  TweenParams& set(std::string_view key, bool v) { return put(key, v); }
  TweenParams& set(std::string_view key, int32_t v) { return put(key, v); }
  // Numbers are kept in double. A float is taken as the decimal it was
  // written as, so an authored 0.4f lasts 0.4 s and not 6 ns more (which
  // would cost a frame on the virtual clock).
  TweenParams& set(std::string_view key, float v);
  TweenParams& set(std::string_view key, double v) { return put(key, v); }
  TweenParams& set(std::string_view key, Vec2 v) { return put(key, v); }
  TweenParams& set(std::string_view key, Vec3 v) { return put(key, v); }
  TweenParams& set(std::string_view key, Color v) { return put(key, v); }
  TweenParams& set(std::string_view key, std::string_view text) { return put(key, Name(text)); }
  TweenParams& set(std::string_view key, const char* text) { return put(key, Name(text)); }
  TweenParams& set(std::string_view key, const std::string& text) { return put(key, Name(text)); }
  TweenParams& set(std::string_view key, Name name) { return put(key, name); }
  TweenParams& set(std::string_view key, SceneNode& node);
  // The argument of a callback (the *Params keys).
  TweenParams& set(std::string_view key, const Value& v) { return put(key, v); }

  const TweenArg& get(TweenParam p) const { return args_[static_cast<size_t>(p)]; }
  bool has(TweenParam p) const { return get(p).index() != 0; }
  // Keys that named no parameter, in the order they were set.
  const std::vector<std::string>& unknownKeys() const { return unknown_; }

 private:
  TweenParams& put(std::string_view key, TweenArg v);

  std::array<TweenArg, kTweenParamCount> args_;
  std::vector<std::string> unknown_;
};

}  // namespace nuko
