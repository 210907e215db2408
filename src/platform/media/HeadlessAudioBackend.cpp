/*
 * Simulates playback by arithmetic on the clock, in whole nanoseconds and without touching
 * samples. Each voice stores when it started, how long it has been paused and after how much
 * playing it ends; played works out the time from these, and isAlive and position build on it.
 * Nothing happens at the moment a voice ends, and it stays in voices_ until stop. An endNs of -1
 * means looping, a pausedAt of -1 means running.
 */
#include "platform/media/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/media/AudioClip.h"

namespace nuko {

int64_t HeadlessAudioBackend::nowNs() const {
  return std::llround(clock_.unscaledTime() * 1e9);
}

int64_t HeadlessAudioBackend::played(const Voice& v) const {
  // Started at 10 s and paused at 12 s, a voice has played 2 s however late it is asked. Resumed
  // at 15 s it carries 3 s of pause, so at 16 s it has played 3 s.
  int64_t until = v.pausedAt >= 0 ? v.pausedAt : nowNs();
  return until - v.startNs - v.pausedNs;
}

VoiceId HeadlessAudioBackend::start(const AudioClip& clip, bool loop, float volume) {
  Voice v;
  v.lengthNs = std::llround(clip.length() * 1e9);
  v.startNs = nowNs();
  // An empty clip cannot loop: it would sound forever without a sample.
  v.endNs = loop && v.lengthNs > 0 ? -1 : v.lengthNs;
  v.volume = volume;
  VoiceId id = next_++;
  voices_[id] = v;
  return id;
}

void HeadlessAudioBackend::stop(VoiceId voice) {
  voices_.erase(voice);
}

void HeadlessAudioBackend::setPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  // A repeated pause is ignored; moving pausedAt forward would count silence as played.
  if (paused && v.pausedAt < 0) {
    v.pausedAt = nowNs();
  } else if (!paused && v.pausedAt >= 0) {
    v.pausedNs += nowNs() - v.pausedAt;
    v.pausedAt = -1;
  }
}

void HeadlessAudioBackend::setVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

float HeadlessAudioBackend::volume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

void HeadlessAudioBackend::setLoop(VoiceId voice, bool loop) {
  auto it = voices_.find(voice);
  // A voice that has ended is not revived by turning its loop on.
  if (it == voices_.end() || !isAlive(voice)) return;
  Voice& v = it->second;
  if (v.lengthNs <= 0) return;
  if (loop) {
    v.endNs = -1;
  } else if (v.endNs < 0) {
    // A 4 s clip that has played 9 s is in pass 3 and ends at 12 s. At exactly 8 s the third pass
    // has begun and is played out too.
    int64_t passes = played(v) / v.lengthNs + 1;
    v.endNs = passes * v.lengthNs;
  }
}

VoiceId HeadlessAudioBackend::startSegment(const AudioClip& clip, double from, double to,
                                           float volume) {
  Voice v;
  v.lengthNs = std::llround(clip.length() * 1e9);
  v.fromNs = std::clamp<int64_t>(std::llround(from * 1e9), 0, v.lengthNs);
  v.startNs = nowNs();
  // The end is kept relative to the segment's start: 2 to 15 s of a 10 s clip gives 8 s. A `to`
  // before `from` gives 0, and the voice is never alive.
  v.endNs = std::clamp<int64_t>(std::llround(to * 1e9), v.fromNs, v.lengthNs) - v.fromNs;
  v.volume = volume;
  VoiceId id = next_++;
  voices_[id] = v;
  return id;
}

std::optional<double> HeadlessAudioBackend::position(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !isAlive(voice)) return std::nullopt;
  const Voice& v = it->second;
  if (v.lengthNs <= 0) return 0.0;
  int64_t at = v.fromNs + played(v);
  // A voice whose loop was turned off has a fixed end but may be in a later pass, so it wraps too:
  // 9 s into a 4 s clip is at 1 s.
  if (v.endNs < 0 || at >= v.lengthNs) at %= v.lengthNs;
  return static_cast<double>(at) / 1e9;
}

bool HeadlessAudioBackend::isAlive(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  // The end itself is excluded, so a voice with an endNs of 0 is over as soon as it starts.
  return v.endNs < 0 || played(v) < v.endNs;
}

}  // namespace nuko
