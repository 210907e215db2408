#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/Reflection.h"

namespace nuko {

// The user's settings, shared by the thread's runtime and stored field by field
// in the settings file (see SSaveLoad). The field order is the file's key
// order.
class SGamePackageSave {
 public:
  // Forgets the class-wide state, as a fresh process has none (a process
  // reset, run by each new runtime).
  static void resetProcessState();
  int32_t m_Language = 0;  // language index 1..11; 0 = none chosen yet
  float m_FXVolume = 1;
  float m_MusicVolume = 1;
  bool m_VoiceActive = true;
  bool m_IsEnglishMode = true;

  static void describe(RecordBuilder<SGamePackageSave>& b);

  // The shared record, created with the defaults on first use (or after
  // setSave with none). Never empty.
  static SGamePackageSave& GetInstance();
  // Makes `save` the shared record; this instance plays no part.
  void setSave(std::shared_ptr<SGamePackageSave> save);

 private:
  static thread_local std::shared_ptr<SGamePackageSave> current;
};

}  // namespace nuko
