#pragma once

#include <string>

#include "platform/ui/UiGraphic.h"

namespace nuko {

// A text on screen. A change of text is traced as "text".
class TextLabel : public ComponentOf<TextLabel, UiGraphic> {
 public:
  static void describe(ClassBuilder<TextLabel>& b);

  const std::string& text() const { return text_; }
  void setText(std::string text);

  void onActivated() override;

 private:
  std::string text_;
};

}  // namespace nuko
