/*
 * Passes sounds to the backend and remembers in heard_ what each voice is playing, so that its end
 * can be traced. A voice leaves heard_ through stop or, if it played out, through update at the
 * end of the frame; whichever comes first writes the report, and the other then finds no entry.
 * Changing the backend drops the entries without a report.
 */
#include "platform/media/AudioSystem.h"

#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/media/HeadlessAudioBackend.h"
#include "platform/scene/Runtime.h"

namespace nuko {

AudioSystem::AudioSystem(Runtime& runtime)
    : runtime_(runtime), backend_(std::make_unique<HeadlessAudioBackend>(runtime.clock())) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  // Voices belong to the backend that started them.
  for (auto& [id, h] : heard_) backend_->stop(id);
  // Another backend may hand out the same ids again, and old entries would then describe the wrong
  // sounds.
  heard_.clear();
  backend_ = std::move(backend);
}

VoiceId AudioSystem::start(const AudioClip& clip, bool loop, float volume, const SceneNode& from,
                           bool oneShot) {
  VoiceId id = backend_->start(clip, loop, volume);
  // The entry owns copies of its strings, since the node and clip may be gone when the sound ends.
  Heard h{from.path(), clip.name(), clip.length()};
  if (runtime_.trace().enabled()) {
    runtime_.trace().emit("sound started", {{"node", h.node},
                                            {"clip", h.clip},
                                            {"file", clip.assetName()},
                                            {"length", h.length},
                                            {"loop", loop},
                                            {"volume", volume},
                                            {"oneShot", oneShot}});
  }
  // Moved only after the trace above has read it.
  heard_[id] = std::move(h);
  return id;
}

VoiceId AudioSystem::startSegment(const AudioClip& clip, double from, double to, float volume,
                                  const SceneNode& node) {
  VoiceId id = backend_->startSegment(clip, from, to, volume);
  // The length is the whole clip's, and the trace gives the bounds as asked: 2 to 15 on a 10 s
  // clip is traced so, though the headless backend plays 8 s.
  Heard h{node.path(), clip.name(), clip.length()};
  if (runtime_.trace().enabled()) {
    runtime_.trace().emit("sound started", {{"node", h.node},
                                            {"clip", h.clip},
                                            {"file", clip.assetName()},
                                            {"length", h.length},
                                            {"loop", false},
                                            {"volume", volume},
                                            {"oneShot", false},
                                            {"from", from},
                                            {"to", to}});
  }
  heard_[id] = std::move(h);
  return id;
}

void AudioSystem::stop(VoiceId voice) {
  auto it = heard_.find(voice);
  // Voice 0 and voices that update has already ended stop here, so nothing is reported twice.
  if (it == heard_.end()) return;
  // Asked before the stop, after which a cut-off voice and a finished one look alike. One that ran
  // out earlier in this frame is thus reported as "ended".
  bool wasAlive = backend_->isAlive(voice);
  backend_->stop(voice);
  Heard h = std::move(it->second);
  heard_.erase(it);
  report(h, wasAlive ? "stopped" : "ended");
}

void AudioSystem::update(Runtime&) {
  // Collected first, because erasing from heard_ inside the loop would invalidate its iterator.
  std::vector<VoiceId> ended;
  for (auto& [id, h] : heard_) {
    if (!backend_->isAlive(id)) ended.push_back(id);
  }
  for (VoiceId id : ended) {
    Heard h = std::move(heard_[id]);
    heard_.erase(id);
    // The backend may still hold a finished voice, as the headless one does until it is told to
    // stop it.
    backend_->stop(id);
    report(h, "ended");
  }
}

void AudioSystem::report(const Heard& h, const char* reason) {
  if (!runtime_.trace().enabled()) return;
  runtime_.trace().emit(
      "sound stopped",
      {{"node", h.node}, {"clip", h.clip}, {"length", h.length}, {"reason", reason}});
}

}  // namespace nuko
