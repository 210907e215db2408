#pragma once

#include <string>

#include "platform/ui/UiGraphic.h"

namespace nuko {

// A text on screen. A change of text is traced as "text". How a front end
// sets it inside the node's rectangle: `fontSize` in design pixels,
// `alignment` "left", "center" or "right" (lines are centred vertically),
// `wrap` to break lines at the rectangle's width.
class TextLabel : public ComponentOf<TextLabel, UiGraphic> {
 public:
  static void describe(ClassBuilder<TextLabel>& b);

  const std::string& text() const { return text_; }
  void setText(std::string text);

  float fontSize() const { return fontSize_; }
  const std::string& alignment() const { return alignment_; }
  bool wrap() const { return wrap_; }

  void onActivated() override;

 private:
  std::string text_;
  float fontSize_ = 40;
  std::string alignment_ = "center";
  bool wrap_ = true;
};

}  // namespace nuko
