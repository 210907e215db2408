#pragma once

// The easing curves of the tweening engine, written once as data: the table
// `kCurves` is the only list of curves. Its order is the order of the app's
// curve enumeration (which checks itself against it at compile time), its
// names are the names requests use, and its functions are what the engine
// calls. A curve maps the share of a cycle, t in [0, 1], to the blend from the
// start value (0) to the end value (1); some overshoot on the way.

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nuko {

using EaseFunction = float (*)(float);

struct CurveEntry {
  std::string_view name;
  EaseFunction ease;
};

namespace easing {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kElasticInOutPeriod = kElasticPeriod * 1.5f;

inline float inQuad(float t) {
  return t * t;
}
inline float outQuad(float t) {
  return -t * (t - 2);
}
inline float inOutQuad(float t) {
  if (t < 0.5f) return 2 * t * t;
  float u = 2 * t - 2;
  return 1 - u * u / 2;
}
inline float inCubic(float t) {
  return t * t * t;
}
inline float outCubic(float t) {
  float u = t - 1;
  return u * u * u + 1;
}
inline float inOutCubic(float t) {
  if (t < 0.5f) return 4 * t * t * t;
  float u = 2 * t - 2;
  return u * u * u / 2 + 1;
}
inline float inQuart(float t) {
  return t * t * t * t;
}
inline float outQuart(float t) {
  float u = t - 1;
  return 1 - u * u * u * u;
}
inline float inOutQuart(float t) {
  if (t < 0.5f) return 8 * t * t * t * t;
  float u = 2 * t - 2;
  return 1 - u * u * u * u / 2;
}
inline float inQuint(float t) {
  return t * t * t * t * t;
}
inline float outQuint(float t) {
  float u = t - 1;
  return u * u * u * u * u + 1;
}
inline float inOutQuint(float t) {
  if (t < 0.5f) return 16 * t * t * t * t * t;
  float u = 2 * t - 2;
  return u * u * u * u * u / 2 + 1;
}
inline float inSine(float t) {
  return 1 - std::cos(t * kPi / 2);
}
inline float outSine(float t) {
  return std::sin(t * kPi / 2);
}
inline float inOutSine(float t) {
  return -(std::cos(kPi * t) - 1) / 2;
}
// The exponential curves are pinned to their ends: 2^(-10) is not 0.
inline float inExpo(float t) {
  return t <= 0 ? 0 : std::exp2(10 * (t - 1));
}
inline float outExpo(float t) {
  return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
}
inline float inOutExpo(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (t < 0.5f) return std::exp2(20 * t - 10) / 2;
  return (2 - std::exp2(-20 * t + 10)) / 2;
}
// Circles are clamped inside the root so overshooting input stays a number.
inline float inCirc(float t) {
  return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
}
inline float outCirc(float t) {
  float u = t - 1;
  return std::sqrt(std::fmax(0.0f, 1 - u * u));
}
inline float inOutCirc(float t) {
  if (t < 0.5f) return (1 - std::sqrt(std::fmax(0.0f, 1 - 4 * t * t))) / 2;
  float u = 2 * t - 2;
  return (std::sqrt(std::fmax(0.0f, 1 - u * u)) + 1) / 2;
}
inline float linear(float t) {
  return t;
}
inline float spring(float t) {
  float s = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(std::fmax(0.0f, 1 - t), 2.2f);
  return (s + t) * (1 + 1.2f * (1 - t));
}
inline float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
inline float inBounce(float t) {
  return 1 - outBounce(1 - t);
}
inline float inOutBounce(float t) {
  if (t < 0.5f) return inBounce(2 * t) / 2;
  return outBounce(2 * t - 1) / 2 + 0.5f;
}
inline float inBack(float t) {
  return t * t * ((kBack + 1) * t - kBack);
}
inline float outBack(float t) {
  float u = t - 1;
  return u * u * ((kBack + 1) * u + kBack) + 1;
}
inline float inOutBack(float t) {
  float u = 2 * t;
  if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
  u -= 2;
  return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
}
inline float inElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float s = kElasticPeriod / 4;
  float u = t - 1;
  return -(std::exp2(10 * u) * std::sin((u - s) * 2 * kPi / kElasticPeriod));
}
inline float outElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float s = kElasticPeriod / 4;
  return std::exp2(-10 * t) * std::sin((t - s) * 2 * kPi / kElasticPeriod) + 1;
}
inline float inOutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float p = kElasticInOutPeriod;
  constexpr float s = p / 4;
  float u = 2 * t - 1;
  if (u < 0) return -0.5f * std::exp2(10 * u) * std::sin((u - s) * 2 * kPi / p);
  return std::exp2(-10 * u) * std::sin((u - s) * 2 * kPi / p) * 0.5f + 1;
}
// A knock that dies away: starts and ends at the start value.
inline float punch(float t) {
  if (t <= 0 || t >= 1) return 0;
  return std::exp2(-10 * t) * std::sin(t * 2 * kPi / 0.3f);
}

}  // namespace easing

inline constexpr std::array<CurveEntry, 33> kCurves{{
    {"easeInQuad", easing::inQuad},
    {"easeOutQuad", easing::outQuad},
    {"easeInOutQuad", easing::inOutQuad},
    {"easeInCubic", easing::inCubic},
    {"easeOutCubic", easing::outCubic},
    {"easeInOutCubic", easing::inOutCubic},
    {"easeInQuart", easing::inQuart},
    {"easeOutQuart", easing::outQuart},
    {"easeInOutQuart", easing::inOutQuart},
    {"easeInQuint", easing::inQuint},
    {"easeOutQuint", easing::outQuint},
    {"easeInOutQuint", easing::inOutQuint},
    {"easeInSine", easing::inSine},
    {"easeOutSine", easing::outSine},
    {"easeInOutSine", easing::inOutSine},
    {"easeInExpo", easing::inExpo},
    {"easeOutExpo", easing::outExpo},
    {"easeInOutExpo", easing::inOutExpo},
    {"easeInCirc", easing::inCirc},
    {"easeOutCirc", easing::outCirc},
    {"easeInOutCirc", easing::inOutCirc},
    {"linear", easing::linear},
    {"spring", easing::spring},
    {"easeInBounce", easing::inBounce},
    {"easeOutBounce", easing::outBounce},
    {"easeInOutBounce", easing::inOutBounce},
    {"easeInBack", easing::inBack},
    {"easeOutBack", easing::outBack},
    {"easeInOutBack", easing::inOutBack},
    {"easeInElastic", easing::inElastic},
    {"easeOutElastic", easing::outElastic},
    {"easeInOutElastic", easing::inOutElastic},
    // Not among the curves components author; only named in requests.
    {"punch", easing::punch},
}};

// Index of the curve that requests get when they name none.
inline constexpr size_t kLinearCurve = 21;
static_assert(kCurves[kLinearCurve].name == "linear");

// The curve of that name, or nothing.
std::optional<size_t> findCurve(std::string_view name);

}  // namespace nuko
