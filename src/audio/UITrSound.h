#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/TrSoundsData.h"
#include "platform/scene/Component.h"

namespace nuko {

// Plays voice lines of a narration bank in the language in use, through the
// sound manager, on demand or on a timer. It keeps the clip it looked up, so
// that the clip can be stopped and its length read.
class UITrSound : public ComponentOf<UITrSound> {
 public:
  std::shared_ptr<const TrSoundsData> soundData;
  bool PlayOnStart = false;
  bool PlayOnDeactivate = false;
  bool PlayOnLoop = false;
  float Delay = 0;
  float Repeat = std::numeric_limits<float>::infinity();
  std::vector<std::string> soundId;
  // Length of the clip the last Play started; 0 after Stop.
  float AudioClipLength = 0;

  static void describe(ClassBuilder<UITrSound>& b);

  void onFirstFrame() override;
  void onDeactivated() override;

  // Stop, then Play after `Delay` and every `Repeat`: one series at a time.
  void Restart();
  // Restart, but the first play no sooner than `atLeast` seconds from now
  // (another voice that must be heard out first).
  void RestartAfter(float atLeast);
  // A random line of `soundId` in the language in use.
  void Play();
  // Resets the length, cancels the pending plays and stops the last clip.
  void Stop();

  // The clip the last Play looked up, or none.
  const std::shared_ptr<const AudioClip>& playedClip() const { return currentClip; }

 private:
  std::shared_ptr<const AudioClip> currentClip;
};

}  // namespace nuko
