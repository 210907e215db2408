#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/scene/Asset.h"

namespace nuko {

// One spoken word of a clip: when it sounds and where it is written.
struct WordTiming {
  double start = 0;    // seconds into the clip
  double end = 0;      // seconds into the clip, after start
  int32_t offset = 0;  // first byte of the word in the written text (UTF-8)
  int32_t length = 0;  // bytes
  std::string text;    // the word as written
  static void describe(RecordBuilder<WordTiming>& b);
};

// The word timings of a narration clip, made with the clip by the content
// build and kept beside it: "voice/en/s2_f0.wav" has "voice/en/s2_f0.words.json"
// (docs/content.md). `text` is the line they were made for; the words are
// in order and do not overlap.
class WordTimings : public DataAssetOf<WordTimings> {
 public:
  std::string text;
  std::vector<WordTiming> words;

  static void describe(ClassBuilder<WordTimings>& b);
  void onFieldsLoaded() override;

  // The word sounding at `seconds`, or -1 between words and outside them.
  int32_t wordAt(double seconds) const;

  // The timings beside a clip, or none when the clip has none (no log: a
  // clip without timings is shown as it always was). A damaged file is
  // logged once by the loader.
  static std::shared_ptr<const WordTimings> of(const AudioClip& clip);
};

}  // namespace nuko
