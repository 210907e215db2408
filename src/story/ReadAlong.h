#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "audio/WordTimings.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"
#include "platform/ui/TextLabel.h"

namespace nuko {

// Lights up, on a subtitle, the word a narration clip is saying: the word
// follows the clip's own position, so a paused clip holds its word and a
// restarted one starts again from the first. Each word lit is traced as
// "word" (the label's node, the word's index and text).
class ReadAlong {
 public:
  // Follows `clip` on `label`. A clip without timings, or with timings made
  // for another text than the label shows, leaves the label unlit.
  void follow(TextLabel* label, std::shared_ptr<const AudioClip> clip);
  // Clears the light and follows nothing.
  void stop();
  // Lights the word at `position` seconds into the clip; none: unlit.
  void update(std::optional<double> position);

  const AudioClip* clip() const { return clip_.get(); }
  // The timings followed, when they fit the label.
  const WordTimings* timings() const { return timings_.get(); }
  int32_t word() const { return word_; }

 private:
  void light(int32_t word);

  Ref<TextLabel> label_;
  std::shared_ptr<const AudioClip> clip_;
  std::shared_ptr<const WordTimings> timings_;
  int32_t word_ = -1;
};

}  // namespace nuko
