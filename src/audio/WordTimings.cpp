/*
 * Loads the word timings of a narration clip and finds the word being spoken at a moment. `of`
 * derives the timing asset's name from the clip's and loads it. onFieldsLoaded then reduces the
 * words to an ordered list without overlaps, and wordAt needs that order for its binary search.
 */
#include "audio/WordTimings.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {


void WordTiming::describe(RecordBuilder<WordTiming>& b) {
  b.field("start", &WordTiming::start);
  b.field("end", &WordTiming::end);
  b.field("offset", &WordTiming::offset);
  b.field("length", &WordTiming::length);
  b.field("text", &WordTiming::text);
}

void WordTimings::describe(ClassBuilder<WordTimings>& b) {
  b.kind("WordTimings");
  b.field("text", &WordTimings::text);
  b.field("words", &WordTimings::words);
}

// A word out of order, overlapping the one before or outside the text would
// light up the wrong thing: such words are left out.
void WordTimings::onFieldsLoaded() {
  std::vector<WordTiming> kept;
  kept.reserve(words.size());
  for (WordTiming& w : words) {
    // Signs are tested before the casts, and the sum is made in size_t so large values cannot
    // overflow int32_t. In a text of 11 bytes, offset 6 with length 5 fits and length 6 does not.
    bool inText = w.offset >= 0 && w.length > 0 &&
                  static_cast<size_t>(w.offset) + static_cast<size_t>(w.length) <= text.size();
    // Compared with the last word kept, not the last one read: of 0–1, 0.5–2 and 1.5–3 the second
    // is dropped and the third stays. A word may start exactly where the one before ends.
    bool inOrder = w.start >= 0 && w.end > w.start && (kept.empty() || w.start >= kept.back().end);
    if (inText && inOrder) kept.push_back(std::move(w));
  }
  words = std::move(kept);
}

int32_t WordTimings::wordAt(double seconds) const {
  // The first word ending after the moment; it holds the moment if it has begun.
  auto it = std::upper_bound(words.begin(), words.end(), seconds,
                             [](double t, const WordTiming& w) { return t < w.end; });
  // A word's start belongs to it, its end does not. With words at 0–0.5 and 0.8–1.2, 0.5 gives -1,
  // 0.8 gives 1 and 1.2 gives -1.
  if (it == words.end() || seconds < it->start) return -1;
  return static_cast<int32_t>(it - words.begin());
}

std::shared_ptr<const WordTimings> WordTimings::of(const AudioClip& clip) {
  const std::string& name = clip.assetName();
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  // A dot before the last slash belongs to a folder, so "a.b/line" counts as having no extension.
  if (name.empty() || dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return nullptr;
  }
  std::string words = name.substr(0, dot) + ".words";
  Runtime& rt = Runtime::current();
  // Tested before loading, so that a clip without timings stays out of the error log. The loader
  // takes the name without ".json".
  if (!rt.resources().exists(words + ".json")) return nullptr;
  std::string error;
  auto timings = rt.resources().load<WordTimings>(words, error);
  if (!timings) {
    rt.log().error(fmt::format("WordTimings: {} was not read ({}); the subtitle stays unlit",
                               words + ".json", error));
  }
  return timings;
}

}  // namespace nuko
