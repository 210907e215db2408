/*
 * Holds one settings record per thread, made on first request and replaceable as a whole; describe
 * gives the names its fields are stored under.
 */
#include "app/SGamePackageSave.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

thread_local std::shared_ptr<SGamePackageSave> SGamePackageSave::current;
void SGamePackageSave::resetProcessState() { current.reset(); }

void SGamePackageSave::describe(RecordBuilder<SGamePackageSave>& b) {
  b.field("m_Language", &SGamePackageSave::m_Language);
  b.field("m_FXVolume", &SGamePackageSave::m_FXVolume);
  b.field("m_MusicVolume", &SGamePackageSave::m_MusicVolume);
  b.field("m_VoiceActive", &SGamePackageSave::m_VoiceActive);
  b.field("m_IsEnglishMode", &SGamePackageSave::m_IsEnglishMode);
}

SGamePackageSave& SGamePackageSave::GetInstance() {
  if (!current) current = std::make_shared<SGamePackageSave>();
  return *current;
}

void SGamePackageSave::setSave(std::shared_ptr<SGamePackageSave> save) {
  // References taken earlier from GetInstance point into the old record, which dies here unless
  // someone else still shares it.
  current = std::move(save);
}

}  // namespace nuko
