#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/scene/Asset.h"

namespace nuko {

// One voice line of a narration bank.
struct AudioEntry {
  std::string stringId;  // compared exactly, with case
  std::shared_ptr<const AudioClip> voice;
  static void describe(RecordBuilder<AudioEntry>& b);
};

// The voice lines of one language.
struct Narration {
  std::string languageId;
  std::vector<AudioEntry> narrations;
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
};

}  // namespace nuko
