/*
 * Counts a number from StartValue to a requested end and writes each step into the node's
 * TextLabel. PlayTween hands the run to the engine under the names registered in describe; updates
 * go through format to the label, and completion makes the end value the next StartValue.
 * isPlaying guards this cycle: it is set with the request and cleared by completion or activation.
 */
#include "tween/UINumberTween.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/device/DeviceLanguage.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "tween/NumberFormat.h"

namespace nuko {


void UINumberTween::describe(ClassBuilder<UINumberTween>& b) {
  b.kind("UINumberTween");
  b.needs<TextLabel>();
  b.field("StartValue", &UINumberTween::StartValue);
  b.field("ForceInteger", &UINumberTween::ForceInteger);
  b.field("StringFormat", &UINumberTween::StringFormat)
      .help(std::string(kStringFormatHelp), kStringFormatHelpHeight);
  b.field("Delay", &UINumberTween::Delay);
  b.field("Duration", &UINumberTween::Duration);
  b.field("Ease", &UINumberTween::Ease);
  b.field("Loop", &UINumberTween::Loop);
  b.field("IgnoreTimeScale", &UINumberTween::IgnoreTimeScale);
  b.field("OnStart", &UINumberTween::OnStart);
  b.field("OnCompleted", &UINumberTween::OnCompleted);
  b.method<&UINumberTween::PlayTween>("PlayTween");
  b.method<&UINumberTween::AddPlayTween>("AddPlayTween");
  b.method<&UINumberTween::Test>("Test");
  b.method<&UINumberTween::onStartTween>(kCallbacks.start);
  b.method<&UINumberTween::onUpdateTween>(kCallbacks.update);
  b.method<&UINumberTween::onCompletedTween>(kCallbacks.complete);
}

void UINumberTween::onCreated() {
  _text = node().getComponent<TextLabel>();
}

void UINumberTween::onActivated() {
  // Clearing the flag lets PlayTween work again after a run that never reached its completion
  // callback; the label then returns to StartValue, which such a run left unchanged.
  isPlaying = false;
  onUpdateTween(StartValue);
}

void UINumberTween::PlayTween(float endValue) {
  if (isPlaying) return;
  // Kept for the completion callback, which receives no value. Starting at 10, AddPlayTween(5)
  // stores 15; completion makes StartValue 15, so the next such call counts to 20.
  _endValue = endValue;
  startValueTween(
      node(), StartValue, endValue,
      TweenTiming{Delay, Duration, TweenNames::Ease(Ease), TweenNames::Loop(Loop), IgnoreTimeScale},
      kCallbacks);
  // Set at once rather than left to onStartTween, so a second call made before the start callback
  // is dropped too.
  isPlaying = true;
}

std::string UINumberTween::format(float value) {
  const std::string_view separator = decimalSeparator(runtime().device().language);
  // Rounds down, not towards zero: 2.9 gives 2, but -2.5 gives -3.
  const double number = ForceInteger ? std::floor(static_cast<double>(value)) : value;
  if (StringFormat.empty()) {
    return ForceInteger ? NumberFormat::floorDecimal(value)
                        : NumberFormat::general(value, 7, separator);
  }
  if (auto text = NumberFormat::apply(StringFormat, number, separator)) return *text;
  // Never fails here, inside the engine's update: the plain number instead.
  if (!formatErrorLogged_) {
    formatErrorLogged_ = true;
    runtime().log().error(fmt::format(
        "UINumberTween on \"{}\": the format \"{}\" cannot be applied to {}; showing the number",
        node().path(), StringFormat, NumberFormat::general(number)));
  }
  return NumberFormat::general(number, 7, separator);
}

void UINumberTween::onUpdateTween(float value) {
  if (!_text) _text = node().getComponent<TextLabel>();
  _text->setText(format(value));
}

void UINumberTween::onStartTween() {
  isPlaying = true;
  OnStart.invoke();
}

// Listeners run first: they still read the old StartValue, and a PlayTween
// they issue is dropped.
void UINumberTween::onCompletedTween() {
  OnCompleted.invoke();
  isPlaying = false;
  StartValue = _endValue;
}

}  // namespace nuko
