/*
 * Keeps one subtitle word highlighted in step with a clip position passed in by the caller. follow
 * takes label, clip and timings together or none of them, update turns a position into a word
 * index, and light touches the label only when that index changes.
 */
#include "story/ReadAlong.h"

#include "platform/ui/WidgetTrace.h"

namespace nuko {

void ReadAlong::follow(TextLabel* label, std::shared_ptr<const AudioClip> clip) {
  stop();
  if (!label || !clip) return;
  auto timings = WordTimings::of(*clip);
  if (!timings || timings->words.empty() || timings->text != label->text()) return;
  label_ = Ref<TextLabel>(label);
  clip_ = std::move(clip);
  timings_ = std::move(timings);
}

void ReadAlong::stop() {
  // Must precede the resets: light needs label_ to clear the highlight.
  light(-1);
  label_.reset();
  clip_.reset();
  timings_.reset();
}

void ReadAlong::update(std::optional<double> position) {
  if (!timings_) return;
  light(position ? timings_->wordAt(*position) : -1);
}

void ReadAlong::light(int32_t word) {
  if (word == word_) return;
  word_ = word;
  TextLabel* label = label_.get();
  if (!label) return;
  // The label may have been given another text meanwhile: then it is not ours to light.
  if (word < 0 || label->text() != timings_->text) {
    label->clearHighlight();
    return;
  }
  const WordTiming& w = timings_->words[static_cast<size_t>(word)];
  label->setHighlight(w.offset, w.length);
  traceWidget(*label, "word", {{"index", word}, {"text", w.text}});
}

}  // namespace nuko
