// The number and slider tweens, their number formats and their standing
// value, through the real engine on the virtual clock.

#include <gtest/gtest.h>

#include "platform/device/DeviceLanguage.h"
#include "platform/ui/SliderControl.h"
#include "platform/ui/TextLabel.h"
#include "tween/NumberFormat.h"
#include "tween/TweenTestSupport.h"
#include "tween/UINumberTween.h"
#include "tween/UISliderTween.h"

namespace nuko::test {
namespace {

// One row of a format table: the pattern and ForceInteger go into the tween, value is handed to
// its update, and shown is the exact text expected on the label.
struct FormatCase {
  const char* pattern;
  bool forceInteger;
  float value;
  const char* shown;
};

class UINumberTweenTest : public TweenComponentTest {
 protected:
  // A counter begins from the default StartValue, which shows as 0. PlayTween takes the value to
  // end on, while AddPlayTween takes a step to add to StartValue.
  UINumberTween& counter() {
    auto& t = rt->createRoot("Score").addComponent<UINumberTween>();
    t.Duration = 0.4f;
    note(t.OnStart, "start");
    note(t.OnCompleted, "completed");
    return t;
  }
  static const std::string& textOf(const UINumberTween& t) {
    return t.node().getComponent<TextLabel>()->text();
  }
};

TEST_F(UINumberTweenTest, FormatsTheNumbersAsScenesAuthorThem) {
  // ForceInteger rounds down, not toward zero, so -0.5 shows as -1, and it acts before the
  // pattern, so 2.75 under {0:f} gives 2.00. With no pattern, seven digits are kept (1234567.8
  // becomes 1234568) and values below 0.0001 turn to exponents. The width in d5 counts digits
  // without the sign, hence -00042, and doubled braces print one brace.
  const FormatCase cases[] = {
      {"", true, 99.9f, "99"},
      {"", true, -0.5f, "-1"},
      {"", true, 100, "100"},
      {"", false, 99.9f, "99.9"},
      {"", false, 1234567.8f, "1234568"},
      {"", false, 0.00001f, "1E-05"},
      {"", false, 0.0001f, "0.0001"},
      {"", false, 42, "42"},
      {"", false, -0.0f, "0"},
      {"{0:d}", true, 42.7f, "42"},
      {"{0:d}", false, 42, "42"},
      {"{0:d5}", true, 42, "00042"},
      {"{0:d5}", true, -42, "-00042"},
      {"{0:x4}", true, 255, "00ff"},
      {"{0:X4}", true, 255.5f, "00FF"},
      {"{0:x}", true, 4096, "1000"},
      {"{0:e}", false, 1234.5f, "1.234500e+003"},
      {"{0:E2}", false, 0.000125f, "1.25E-004"},
      {"{0:f}", false, 1234.5f, "1234.50"},
      {"{0:f1}", false, 2.26f, "2.3"},
      {"{0:f}", true, 2.75f, "2.00"},
      {"{0}", false, 2.5f, "2.5"},
      {"{0}", true, 2.5f, "2"},
      {"Score: {0:d}", true, 7.9f, "Score: 7"},
      {"{0:d} / {0:d}", true, 3, "3 / 3"},
      {"{{{0:d}}}", true, 5, "{5}"},
  };
  auto& t = counter();
  for (const FormatCase& c : cases) {
    t.StringFormat = c.pattern;
    t.ForceInteger = c.forceInteger;
    // Calling the update directly puts the text on the label at once, with no run and no frame.
    t.onUpdateTween(c.value);
    EXPECT_EQ(textOf(t), c.shown) << "\"" << c.pattern << "\" " << c.value;
  }
  EXPECT_EQ(rt->log().count(LogLevel::Error), 0u);
}

TEST_F(UINumberTweenTest, NumbersTakeTheDecimalSeparatorOfTheDeviceLanguage) {
  struct Case {
    DeviceLanguage language;
    const char* pattern;
    const char* shown;
  };
  const Case cases[] = {
      {DeviceLanguage::Spanish, "", "2,5"},        {DeviceLanguage::French, "{0}", "2,5"},
      {DeviceLanguage::German, "{0:f}", "2,50"},   {DeviceLanguage::Italian, "", "2,5"},
      {DeviceLanguage::Portuguese, "", "2,5"},     {DeviceLanguage::Russian, "{0:f1}", "2,5"},
      {DeviceLanguage::Turkish, "", "2,5"},        {DeviceLanguage::English, "", "2.5"},
      {DeviceLanguage::Japanese, "{0:f}", "2.50"}, {DeviceLanguage::ChineseSimplified, "", "2.5"},
      {DeviceLanguage::Korean, "", "2.5"},
  };
  auto& t = counter();
  for (const Case& c : cases) {
    // The same counter serves all languages, so the separator has to be looked up at each update
    // and not remembered from creation.
    rt->device().language = c.language;
    t.StringFormat = c.pattern;
    t.onUpdateTween(2.5f);
    EXPECT_EQ(textOf(t), c.shown) << deviceLanguageName(c.language) << " \"" << c.pattern << "\"";
  }
}

TEST_F(UINumberTweenTest, APatternThatCannotBeAppliedShowsTheGeneralFormatAndLogsOnce) {
  // The fallback still honours ForceInteger, so {0:d5x} shows 2 for 2.5. The d and x patterns are
  // valid in themselves but refuse a fraction; the table above shows d accepting an unforced 42.
  const FormatCase cases[] = {
      {"{0:q}", false, 2.5f, "2.5"}, {"{1}", false, 2.5f, "2.5"},
      {"{0", false, 2.5f, "2.5"},    {"0}", false, 2.5f, "2.5"},
      {"{0:d}", false, 2.5f, "2.5"}, {"{0:x4}", false, 2.5f, "2.5"},
      {"{0:d5x}", true, 2.5f, "2"},  {"{0:f999}", false, 2.5f, "2.5"},
  };
  for (const FormatCase& c : cases) {
    // The log is emptied and a new counter made for each pattern, so that the single error counted
    // belongs to this pattern alone.
    rt->log().clear();
    auto& t = counter();
    t.StringFormat = c.pattern;
    t.ForceInteger = c.forceInteger;
    t.PlayTween(3.5f);
    rt->runFor(0.5);  // a whole run: one error, not one per frame
    EXPECT_EQ(rt->log().count(LogLevel::Error), 1u) << c.pattern;
    t.onUpdateTween(c.value);
    EXPECT_EQ(textOf(t), c.shown) << c.pattern;
    EXPECT_FALSE(t.playing());
  }
}

TEST_F(UINumberTweenTest, ARunCountsToItsEndAndTheEndBecomesTheStandingValue) {
  auto& t = counter();
  t.ForceInteger = true;
  EXPECT_EQ(textOf(t), "0");  // the activation shows StartValue
  t.PlayTween(100);
  rt->runFor(0.2);
  EXPECT_NE(textOf(t), "0");
  EXPECT_NE(textOf(t), "100");
  rt->runFor(0.3);
  EXPECT_EQ(textOf(t), "100");
  // The end of a finished run becomes StartValue, so the next run continues from there.
  EXPECT_FLOAT_EQ(t.StartValue, 100);
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "completed"}));
}

TEST_F(UINumberTweenTest, AddPlayTweenTwiceRunsOnceAndTheNextRunStartsAtTheNewValue) {
  auto& t = counter();
  t.StartValue = 20;
  t.AddPlayTween(5);
  // Were this second call not dropped, the count or the final 25 would be wrong.
  t.AddPlayTween(5);  // dropped: a run is playing
  EXPECT_EQ(engine().tweenCount(), 1u);
  rt->runFor(0.5);
  EXPECT_FLOAT_EQ(t.StartValue, 25);
  EXPECT_EQ(textOf(t), "25");

  std::vector<float> shown;
  t.AddPlayTween(5);
  runFrames(12, [&](int) { shown.push_back(std::stof(textOf(t))); });
  EXPECT_GE(shown.front(), 25);
  // From 25 to 30 in ten frames is 0.5 a frame, so the first text lies below 26. A run that
  // started again from 20 would show less than 25.
  EXPECT_LT(shown.front(), 26);
  EXPECT_EQ(shown.back(), 30);
  EXPECT_FLOAT_EQ(t.StartValue, 30);
  EXPECT_EQ(count("completed"), 2u);
}

TEST_F(UINumberTweenTest, CompletedListenersSeeTheOldValueAndCannotStartARun) {
  auto& t = counter();
  std::vector<float> seen;
  t.OnCompleted.addListener([&] {
    // Listeners are called before StartValue takes the new end and before the run is cleared, so
    // they read 0 and the call that follows is dropped. The wait of 1.0 s leaves room for a second
    // 0.4 s run, which would add another entry to seen.
    seen.push_back(t.StartValue);
    t.AddPlayTween(1000);  // ignored: the run has not yet been cleared
  });
  t.PlayTween(10);
  rt->runFor(1.0);
  EXPECT_EQ(seen, std::vector<float>{0});
  EXPECT_FLOAT_EQ(t.StartValue, 10);
  EXPECT_EQ(engine().tweenCount(), 0u);
}

TEST_F(UINumberTweenTest, TestCountsUpByAHundredAndActivationShowsTheStandingValue) {
  auto& t = counter();
  t.StartValue = 5;
  t.node().setActive(false);
  t.node().setActive(true);
  EXPECT_EQ(textOf(t), "5");
  t.Test();
  rt->runFor(0.5);
  EXPECT_EQ(textOf(t), "105");
}

TEST(NumberFormatTest, GeneralFormatKeepsSevenDigitsAndTheSeparator) {
  EXPECT_EQ(NumberFormat::general(1234.5, 7, ","), "1234,5");
  EXPECT_EQ(NumberFormat::general(1e10), "1E+10");
  EXPECT_EQ(NumberFormat::general(0.5), "0.5");
  EXPECT_EQ(*NumberFormat::apply("{0:e}", 1234.5, ","), "1,234500e+003");
  // Hexadecimal shows a negative number as 32-bit two's complement, so -1 gives eight f digits.
  EXPECT_EQ(*NumberFormat::apply("{0:x}", -1), "ffffffff");
}

class UISliderTweenTest : public TweenComponentTest {
 protected:
  UISliderTween& sliderTween(float start = 0) {
    SceneNode& n = rt->createRoot("Slider");
    // The node is off while it is built, so that the activation at the end already sees the slider
    // and StartValue. Set later, StartValue would miss the clamping done on activation.
    n.setActive(false);
    slider = &n.addComponent<SliderControl>();
    auto& t = n.addComponent<UISliderTween>();
    t.StartValue = start;
    t.Duration = 0.4f;
    n.setActive(true);
    return t;
  }
  // Points at the slider of the latest sliderTween call; the node owns it.
  SliderControl* slider = nullptr;
};

TEST_F(UISliderTweenTest, ARunBeyondTheRangeStopsAtItsEdgeAndStandsThere) {
  auto& t = sliderTween();
  std::vector<float> values;
  t.PlayTween(2);
  runFrames(12, [&](int) { values.push_back(slider->value()); });
  // The run covers 2 in ten frames, 0.2 a frame, so five frames of progress reach the edge at 1
  // and the rest of the run holds there.
  EXPECT_FLOAT_EQ(values[5], 1.0f);  // the edge, reached half way through the run
  EXPECT_FLOAT_EQ(values.back(), 1.0f);
  EXPECT_FLOAT_EQ(t.StartValue, 1.0f);
  // StartValue holds the clamped 1 and not the requested 2, so a step of -0.5 ends on 0.5. Counted
  // from 2 it would aim at 1.5 and stay at the edge.
  t.AddPlayTween(-0.5f);
  rt->runFor(0.5);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_FLOAT_EQ(t.StartValue, 0.5f);
}

TEST_F(UISliderTweenTest, ActivationMovesAnOutOfRangeStartValueIntoTheRange) {
  struct Case {
    float start;
    float kept;
  };
  for (Case c : {Case{-3, 0}, Case{7, 1}, Case{0.25f, 0.25f}}) {
    auto& t = sliderTween(c.start);
    EXPECT_FLOAT_EQ(t.StartValue, c.kept);
    EXPECT_FLOAT_EQ(slider->value(), c.kept);
  }
}

TEST_F(UISliderTweenTest, TestRunsFromAQuarterToThreeQuartersOfTheMaximum) {
  auto& t = sliderTween();
  slider->setMaxValue(8);
  t.Test();
  // With a maximum of 8 the run goes from 2 to 6, and StartValue is set by the call itself, before
  // any frame. One even step is 0.4, within the tolerance of 0.5 below.
  EXPECT_FLOAT_EQ(t.StartValue, 2);
  rt->runFrame();
  EXPECT_NEAR(slider->value(), 2, 0.5f);
  rt->runFor(0.5);
  EXPECT_FLOAT_EQ(slider->value(), 6);
  EXPECT_FLOAT_EQ(t.StartValue, 6);
  EXPECT_FALSE(t.playing());
}

}  // namespace
}  // namespace nuko::test
