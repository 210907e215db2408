#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/media/AudioBackend.h"
#include "window/AudioSamples.h"

namespace nuko {

// Sums the playing voices into the output, sample by sample. A voice plays
// its samples from the start at its volume; while paused it neither sounds
// nor advances; looping, it wraps to the start; not looping, it falls
// silent at the end of its samples and stays until removed. Not thread-safe:
// the owner guards it (the device's audio callback calls mix).
class AudioMixer {
 public:
  // Frames [from, to) of the samples only (a tapped word), once `to` is given.
  void add(VoiceId voice, std::shared_ptr<const AudioSamples> samples, bool loop, float volume,
           size_t from = 0, size_t to = SIZE_MAX);
  void remove(VoiceId voice);
  void setPaused(VoiceId voice, bool paused);
  void setVolume(VoiceId voice, float volume);
  void setLoop(VoiceId voice, bool loop);
  // Below the knee a sum passes unchanged; above it, a soft limiter keeps
  // it under the ceiling (about -0.2 dBFS), so that it is never full scale.
  static constexpr float kKnee = 0.8f;
  static constexpr float kCeiling = 0.98f;
  static float softLimit(float x);

  // Writes `frames` stereo frames (interleaved) to `out`, advancing the
  // voices; the sums go through softLimit.
  void mix(float* out, int frames);
  // Whether the voice still has samples to play (false once a non-looping
  // voice has reached its end, or for an unknown voice).
  bool isSounding(VoiceId voice) const;
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    std::shared_ptr<const AudioSamples> samples;
    size_t position = 0;  // next frame to play
    size_t start = 0;     // where a loop wraps to
    size_t end = SIZE_MAX;
    size_t frames() const { return std::min(end, samples->frameCount()); }
    float volume = 1;
    bool loop = false;
    bool paused = false;
  };
  std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace nuko
