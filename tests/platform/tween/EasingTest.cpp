// The curve table against an independent implementation of the standard
// easing equations, sampled densely and at both ends.

#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/tween/Easing.h"

namespace nuko::test {
namespace {

// Checks the curves of kCurves by name against reference functions. Each Reference pairs a curve
// name with a function and a tolerance, and the parameterised test looks the name up with
// findCurve, then compares the two at 101 points. Most references wrap tweeny's easings through
// ref(); spring and punch have no wrapper and use the formulas written out here. A separate test
// pins down exact ends, overshoot and the lookup of an unknown name.
struct Reference {
  const char* curve;
  std::function<float(float)> value;
  float tolerance;
  // The reference's exponential curves stop 2^-10 short of their ends; ours
  // are pinned to exactly 0 and 1 there, and agree everywhere inside.
  bool pinnedEnds = false;
  friend void PrintTo(const Reference& r, std::ostream* os) { *os << r.curve; }
};

template <class E>
std::function<float(float)> ref(const E& e) {
  // The closure keeps a reference, so the easing must outlive it; tweeny's easings are static
  // members, which do. Running from 0 to 1 makes the result the bare curve value.
  return [&e](float t) { return e.run(t, 0.0f, 1.0f); };
}

float springFormula(float t) {
  double x = t;
  // Computed in double and narrowed once at the end, which keeps rounding well inside kTight. At x
  // = 1 the power is 0, so s vanishes and the result is exactly 1.
  double s = std::sin(x * std::numbers::pi * (0.2 + 2.5 * x * x * x)) * std::pow(1 - x, 2.2);
  return static_cast<float>((s + x) * (1 + 1.2 * (1 - x)));
}

float punchFormula(float t) {
  // Without this guard the formula would give about 0.00085 at t = 1 (2^-10 times a sine of 0.866)
  // instead of 0.
  if (t <= 0 || t >= 1) return 0;
  double x = t;
  return static_cast<float>(std::exp2(-10 * x) * std::sin(x * 2 * std::numbers::pi / 0.3));
}

class EasingTest : public ::testing::TestWithParam<Reference> {};

TEST_P(EasingTest, MatchesTheReferenceAtEveryHundredthAndAtBothEnds) {
  const Reference& r = GetParam();
  auto index = findCurve(r.curve);
  // Stops here for a missing name, because the next line dereferences the index.
  ASSERT_TRUE(index.has_value()) << r.curve;
  EaseFunction ease = kCurves[*index].ease;
  for (int i = 0; i <= 100; ++i) {
    float t = static_cast<float>(i) / 100;
    float got = ease(t);
    ASSERT_TRUE(std::isfinite(got)) << r.curve << " at " << t;
    bool end = i == 0 || i == 100;
    // 2^-10 is about 0.00098, so 1e-3 just covers the gap at the two ends of a pinned curve; the
    // 99 points between keep the curve's own tolerance.
    EXPECT_NEAR(got, r.value(t), end && r.pinnedEnds ? 1e-3f : r.tolerance)
        << r.curve << " at t = " << t;
  }
  // The ends are checked again without the reference, and more tightly, since the loop lets a
  // pinned curve be off by up to 1e-3 there.
  EXPECT_NEAR(ease(0), 0, 1e-6f) << r.curve << " at its start";
  // Comparing with a std::string compares the text, not the pointers. Punch is left out because it
  // returns to 0.
  if (r.curve != std::string("punch")) {
    EXPECT_NEAR(ease(1), 1, 1e-6f) << r.curve << " at its end";
  }
}

using E = tweeny::easing;
constexpr float kTight = 2e-5f;

INSTANTIATE_TEST_SUITE_P(
    Curves, EasingTest,
    ::testing::Values(Reference{"linear", ref(E::linear), kTight},
                      Reference{"easeInQuad", ref(E::quadraticIn), kTight},
                      Reference{"easeOutQuad", ref(E::quadraticOut), kTight},
                      Reference{"easeInOutQuad", ref(E::quadraticInOut), kTight},
                      Reference{"easeInCubic", ref(E::cubicIn), kTight},
                      Reference{"easeOutCubic", ref(E::cubicOut), kTight},
                      Reference{"easeInOutCubic", ref(E::cubicInOut), kTight},
                      Reference{"easeInQuart", ref(E::quarticIn), kTight},
                      Reference{"easeOutQuart", ref(E::quarticOut), kTight},
                      Reference{"easeInOutQuart", ref(E::quarticInOut), kTight},
                      Reference{"easeInQuint", ref(E::quinticIn), kTight},
                      Reference{"easeOutQuint", ref(E::quinticOut), kTight},
                      Reference{"easeInOutQuint", ref(E::quinticInOut), kTight},
                      Reference{"easeInSine", ref(E::sinusoidalIn), kTight},
                      Reference{"easeOutSine", ref(E::sinusoidalOut), kTight},
                      Reference{"easeInOutSine", ref(E::sinusoidalInOut), kTight},
                      Reference{"easeInExpo", ref(E::exponentialIn), kTight, true},
                      Reference{"easeOutExpo", ref(E::exponentialOut), kTight, true},
                      Reference{"easeInOutExpo", ref(E::exponentialInOut), kTight, true},
                      Reference{"easeInCirc", ref(E::circularIn), kTight},
                      Reference{"easeOutCirc", ref(E::circularOut), kTight},
                      Reference{"easeInOutCirc", ref(E::circularInOut), kTight},
                      Reference{"easeInBounce", ref(E::bounceIn), kTight},
                      Reference{"easeOutBounce", ref(E::bounceOut), kTight},
                      Reference{"easeInOutBounce", ref(E::bounceInOut), kTight},
                      Reference{"easeInBack", ref(E::backIn), kTight},
                      Reference{"easeOutBack", ref(E::backOut), kTight},
                      Reference{"easeInOutBack", ref(E::backInOut), kTight},
                      Reference{"easeInElastic", ref(E::elasticIn), kTight},
                      Reference{"easeOutElastic", ref(E::elasticOut), kTight},
                      Reference{"easeInOutElastic", ref(E::elasticInOut), kTight},
                      Reference{"spring", springFormula, kTight},
                      Reference{"punch", punchFormula, kTight}),
    [](const auto& info) { return std::string(info.param.curve); });

TEST(EasingTableTest, PunchEndsWhereItBeganAndOvershootersLeaveTheRange) {
  auto punch = kCurves[*findCurve("punch")].ease;
  EXPECT_EQ(punch(0), 0);
  EXPECT_EQ(punch(1), 0);
  // The back curve passes its target before settling: at 0.7 it is about 1.08, and easeInBack
  // mirrors that with about -0.08 at 0.3.
  EXPECT_GT(kCurves[*findCurve("easeOutBack")].ease(0.7f), 1);
  EXPECT_LT(kCurves[*findCurve("easeInBack")].ease(0.3f), 0);
  EXPECT_GT(kCurves[*findCurve("spring")].ease(0.6f), 1);
  EXPECT_FALSE(findCurve("easeInOutBoing").has_value());
}

}  // namespace
}  // namespace nuko::test
