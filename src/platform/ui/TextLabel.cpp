/*
 * Holds a label's text together with byte ranges into it, the highlight and the tappable words,
 * and passes word taps to one listener. Changing the text drops both kinds of range, so callers
 * set the text first, then the words and highlight.
 */
#include "platform/ui/TextLabel.h"

#include <algorithm>

#include "platform/scene/FieldCodec.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {


void TextLabel::describe(ClassBuilder<TextLabel>& b) {
  b.kind("TextLabel");
  b.field("text", &TextLabel::text_);
  b.field("fontSize", &TextLabel::fontSize_);
  b.field("alignment", &TextLabel::alignment_);
  b.field("wrap", &TextLabel::wrap_);
  b.method<&TextLabel::setText>("setText");
  b.method<&TextLabel::tapWord>("tapWord");
}

void TextLabel::setText(std::string text) {
  // Setting the same text again keeps the highlight and the words.
  if (text == text_) return;
  text_ = std::move(text);
  highlightOffset_ = highlightLength_ = 0;
  words_.clear();
  if (isActiveAndEnabled()) traceWidget(*this, "text", {{"text", text_}});
}

void TextLabel::setHighlight(int32_t offset, int32_t length) {
  auto size = static_cast<int32_t>(text_.size());
  offset = std::clamp(offset, 0, size);
  // In a 10-byte text, offset 8 with length 5 is cut to length 2.
  length = std::clamp(length, 0, size - offset);
  highlightOffset_ = length > 0 ? offset : 0;
  highlightLength_ = length;
}

int32_t TextLabel::wordAtByte(int32_t offset) const {
  for (size_t i = 0; i < words_.size(); ++i) {
    // The end is exclusive: a word at offset 4 with length 3 holds bytes 4 to 6.
    if (offset >= words_[i].offset && offset < words_[i].offset + words_[i].length) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void TextLabel::clearWordTapListener(const Component& target) {
  // A component that is no longer the listener cannot remove the one that replaced it.
  if (wordTapTarget_.get() != &target) return;
  wordTapTarget_.reset();
  wordTapOperation_ = nullptr;
}

void TextLabel::tapWord(int32_t index) {
  Component* target = wordTapTarget_.get();
  if (!target || !wordTapOperation_) return;
  wordTapOperation_(*target, index);
}

// A label coming into view shows its text: the trace says which.
void TextLabel::onActivated() {
  if (!text_.empty()) traceWidget(*this, "text", {{"text", text_}});
}

}  // namespace nuko
