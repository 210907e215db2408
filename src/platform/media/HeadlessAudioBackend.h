#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/Clock.h"
#include "platform/media/AudioBackend.h"

namespace nuko {

// Plays nothing aloud: a clip sounds for exactly its length of unscaled
// virtual time (sound does not slow down with the time scale), less the time
// it spends paused.
class HeadlessAudioBackend : public AudioBackend {
 public:
  explicit HeadlessAudioBackend(const Clock& clock) : clock_(clock) {}

  VoiceId start(const AudioClip& clip, bool loop, float volume) override;
  void stop(VoiceId voice) override;
  void setPaused(VoiceId voice, bool paused) override;
  void setVolume(VoiceId voice, float volume) override;
  void setLoop(VoiceId voice, bool loop) override;
  bool isAlive(VoiceId voice) const override;
  std::optional<double> position(VoiceId voice) const override;
  VoiceId startSegment(const AudioClip& clip, double from, double to, float volume) override;
  float volume(VoiceId voice) const;

 private:
  struct Voice {
    int64_t lengthNs = 0;
    int64_t startNs = 0;
    int64_t pausedNs = 0;   // total time spent paused before pausedAt
    int64_t pausedAt = -1;  // when paused, the time it was paused at
    int64_t endNs = 0;      // played time at which it ends; -1 while looping
    int64_t fromNs = 0;     // where in the clip it started (a segment)
    float volume = 1;
  };
  int64_t nowNs() const;
  int64_t played(const Voice& v) const;

  const Clock& clock_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace nuko
