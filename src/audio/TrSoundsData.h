#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/scene/Asset.h"
#include "platform/scene/FieldCodec.h"

namespace nuko {

// One voice line of a narration bank.
struct AudioEntry {
  std::string stringId;  // compared exactly, with case
  std::shared_ptr<const AudioClip> voice;
  static void describe(RecordBuilder<AudioEntry>& b);
};

// The voice lines of one language as the bank's file has them, read when
// the language is first asked for: a run hears one of the eleven languages
// a bank speaks, and each line read costs a lookup of its clip.
struct WrittenNarrations {
  struct Lines {
    Json lines;
    ResourceStore* store = nullptr;  // the bank's, which outlives it
    std::string file;
    std::string pointer;  // of the lines in the file, for messages
  };
  std::shared_ptr<const Lines> pending;
};

template <>
struct FieldCodec<WrittenNarrations> {
  static std::string typeName() { return FieldCodec<std::vector<AudioEntry>>::typeName(); }
  // Checks the lines' shape (a list of stringId and voice); the clips are
  // looked up later.
  static bool read(WrittenNarrations& m, const Json& j, LoadContext& ctx);
  static Json write(const WrittenNarrations& m) {
    return m.pending ? m.pending->lines : Json::array();
  }
};

// The voice lines of one language.
struct Narration {
  std::string languageId;
  // Read from `written` on first asking (TrSoundsData::lines).
  mutable std::vector<AudioEntry> narrations;
  mutable WrittenNarrations written;
  static void describe(RecordBuilder<Narration>& b);
};

// A narration bank: per language, voice clips by string id, answered for
// the language the translation service has in use.
class TrSoundsData : public DataAssetOf<TrSoundsData> {
 public:
  std::vector<Narration> voicesCollection;

  static void describe(ClassBuilder<TrSoundsData>& b);
  // The line `id` in the language in use; none when the bank lacks the
  // language or the id (no other language is tried).
  std::shared_ptr<const AudioClip> getAudioClip(std::string_view id) const;
  // The same in a given language code.
  std::shared_ptr<const AudioClip> getAudioClip(std::string_view id, std::string_view code) const;
  // The voice lines of `n`, one of this bank's languages, their clips looked
  // up on first asking (a missing clip is logged then, and plays as
  // silence).
  const std::vector<AudioEntry>& lines(const Narration& n) const;
};

}  // namespace nuko
