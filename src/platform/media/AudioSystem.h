#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/media/AudioBackend.h"
#include "platform/scene/RuntimeSystem.h"

namespace nuko {

class AudioClip;
class Runtime;
class SceneNode;

// The runtime's sound output: starts and stops voices on the backend (the
// headless one unless a host sets another) and writes what is heard to the
// trace: "sound started" and "sound stopped" with the node, the clip's name
// and length; a sound that played to its end is reported at the end of the
// frame in which it ended, with "reason": "ended".
class AudioSystem : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;

  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem() override;

  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  VoiceId start(const AudioClip& clip, bool loop, float volume, const SceneNode& from,
                bool oneShot);
  void stop(VoiceId voice);
  void setPaused(VoiceId voice, bool paused) { backend_->setPaused(voice, paused); }
  void setVolume(VoiceId voice, float volume) { backend_->setVolume(voice, volume); }
  void setLoop(VoiceId voice, bool loop) { backend_->setLoop(voice, loop); }
  bool isAlive(VoiceId voice) const { return voice != 0 && backend_->isAlive(voice); }
  std::optional<double> position(VoiceId voice) const {
    return voice != 0 ? backend_->position(voice) : std::nullopt;
  }
  // A part of a clip, once: "sound started" names the part's start and end.
  VoiceId startSegment(const AudioClip& clip, double from, double to, float volume,
                       const SceneNode& node);

  void update(Runtime& runtime) override;

 private:
  struct Heard {
    std::string node;
    std::string clip;
    double length = 0;
  };
  void report(const Heard& h, const char* reason);

  Runtime& runtime_;
  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<VoiceId, Heard> heard_;
};

}  // namespace nuko
