#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/UiGraphic.h"

namespace nuko {

// A text on screen. A change of text is traced as "text". How a front end
// sets it inside the node's rectangle: `fontSize` in design pixels,
// `alignment` "left", "center" or "right" (lines are centred vertically),
// `wrap` to break lines at the rectangle's width.
//
// A label may light up one range of its text (read-along): a byte offset and
// length into the UTF-8 text, which a front end draws in another colour. A
// new text clears it. The label does not know what the range means; code
// that moves it also says what a tap on a word does (`tapWord`, by the
// index that code gave the word).
class TextLabel : public ComponentOf<TextLabel, UiGraphic> {
 public:
  // Who hears a tap on a word: one component and one of its operations.
  using WordTapOperation = void (*)(Component&, int32_t);
  // A run of the text, in bytes.
  struct TextRange {
    int32_t offset = 0;
    int32_t length = 0;
  };

  static void describe(ClassBuilder<TextLabel>& b);

  const std::string& text() const { return text_; }
  void setText(std::string text);

  float fontSize() const { return fontSize_; }
  const std::string& alignment() const { return alignment_; }
  bool wrap() const { return wrap_; }

  // The lit range; length 0 when nothing is lit.
  int32_t highlightOffset() const { return highlightOffset_; }
  int32_t highlightLength() const { return highlightLength_; }
  bool hasHighlight() const { return highlightLength_ > 0; }
  // A range outside the text is clipped to it.
  void setHighlight(int32_t offset, int32_t length);
  void clearHighlight() { setHighlight(0, 0); }

  // The words a tap can hit, in order, as the listener numbers them (a front
  // end finds the word under the pointer with wordAtByte); a new text has
  // none until they are given again.
  const std::vector<TextRange>& words() const { return words_; }
  void setWords(std::vector<TextRange> words) { words_ = std::move(words); }
  // The word holding byte `offset` of the text, or -1.
  int32_t wordAtByte(int32_t offset) const;

  // The word listener; none (or a listener that is gone) ignores taps.
  template <auto F, class C>
  void setWordTapListener(C& target) {
    wordTapTarget_ = Ref<Component>(static_cast<Component*>(&target));
    wordTapOperation_ = [](Component& c, int32_t i) { (static_cast<C&>(c).*F)(i); };
  }
  void clearWordTapListener(const Component& target);
  // A tap on word `index` of the text, as the listener numbers them.
  void tapWord(int32_t index);

  void onActivated() override;

 private:
  std::string text_;
  float fontSize_ = 40;
  std::string alignment_ = "center";
  bool wrap_ = true;
  int32_t highlightOffset_ = 0;
  int32_t highlightLength_ = 0;
  std::vector<TextRange> words_;
  Ref<Component> wordTapTarget_;
  WordTapOperation wordTapOperation_ = nullptr;
};

}  // namespace nuko
