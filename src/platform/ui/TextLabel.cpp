#include "platform/ui/TextLabel.h"

#include "platform/scene/FieldCodec.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {

const bool kTextLabelRegistered = registerKind<TextLabel>();

void TextLabel::describe(ClassBuilder<TextLabel>& b) {
  b.kind("TextLabel");
  b.field("text", &TextLabel::text_);
  b.field("fontSize", &TextLabel::fontSize_);
  b.field("alignment", &TextLabel::alignment_);
  b.field("wrap", &TextLabel::wrap_);
  b.method<&TextLabel::setText>("setText");
}

void TextLabel::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  if (isActiveAndEnabled()) traceWidget(*this, "text", {{"text", text_}});
}

// A label coming into view shows its text: the trace says which.
void TextLabel::onActivated() {
  if (!text_.empty()) traceWidget(*this, "text", {{"text", text_}});
}

}  // namespace nuko
