#include "audio/TrSoundsData.h"

#include "localization/Translation.h"
#include "platform/scene/FieldCodec.h"

namespace nuko {


void AudioEntry::describe(RecordBuilder<AudioEntry>& b) {
  b.field("stringId", &AudioEntry::stringId);
  b.field("voice", &AudioEntry::voice);
}

void Narration::describe(RecordBuilder<Narration>& b) {
  b.field("languageId", &Narration::languageId);
  b.field("narrations", &Narration::narrations);
}

void TrSoundsData::describe(ClassBuilder<TrSoundsData>& b) {
  b.kind("TrSoundsData");
  b.field("voicesCollection", &TrSoundsData::voicesCollection);
}

std::shared_ptr<const AudioClip> TrSoundsData::getAudioClip(std::string_view id) const {
  // Asking for the code may settle the language from the device.
  return getAudioClip(id, Translation::GetInstance().getSystemLanguage());
}

std::shared_ptr<const AudioClip> TrSoundsData::getAudioClip(std::string_view id,
                                                            std::string_view code) const {
  for (const Narration& n : voicesCollection) {
    if (n.languageId != code) continue;
    for (const AudioEntry& e : n.narrations) {
      if (e.stringId == id) return e.voice;
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace nuko
