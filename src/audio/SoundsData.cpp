/*
 * Describes the fields of a sound bank and looks up its clips by position.
 */
#include "audio/SoundsData.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {


void soundInfo::describe(RecordBuilder<soundInfo>& b) {
  b.field("name", &soundInfo::name);
  b.field("audio", &soundInfo::audio);
}

void SoundsData::describe(ClassBuilder<SoundsData>& b) {
  b.kind("SoundsData");
  b.field("sounds", &SoundsData::sounds);
}

std::shared_ptr<const AudioClip> SoundsData::getAudioClip(int32_t index) const {
  // A bank of three entries answers for 1 and 2; 0, 3 and negative numbers give null, and so does
  // a bank of one entry.
  if (index < 1 || static_cast<size_t>(index) >= sounds.size()) return nullptr;
  return sounds[static_cast<size_t>(index)].audio;
}

}  // namespace nuko
