#pragma once

#include <cstdint>
#include <optional>

namespace nuko {

class AudioClip;

// One playing sound on an output backend; 0 is no voice.
using VoiceId = uint64_t;

// Where sounds are heard. The headless backend keeps time on the virtual
// clock; a device backend mixes the clips' samples. A voice is alive from
// start until it has played to its end (never, while it loops) or is
// stopped; a paused voice is alive but silent.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual VoiceId start(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setPaused(VoiceId voice, bool paused) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  // Turning loop off lets the voice end at the end of its current pass.
  virtual void setLoop(VoiceId voice, bool loop) = 0;
  virtual bool isAlive(VoiceId voice) const = 0;
  // Where in its clip the voice is, in seconds (within the current pass of
  // a loop); held while paused; 0 for no voice. A backend that cannot tell
  // answers nothing, and what follows the voice (read-along) then rests.
  virtual std::optional<double> position(VoiceId voice) const {
    (void)voice;
    return std::nullopt;
  }
  // Plays the clip from `from` to `to` seconds only, once. A backend that
  // cannot seek plays the whole clip.
  virtual VoiceId startSegment(const AudioClip& clip, double from, double to, float volume) {
    (void)from;
    (void)to;
    return start(clip, false, volume);
  }
};

}  // namespace nuko
