#include "window/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nuko {

void AudioMixer::add(VoiceId voice, std::shared_ptr<const AudioSamples> samples, bool loop,
                     float volume, size_t from, size_t to) {
  Voice v;
  v.samples = std::move(samples);
  v.position = v.start = from;
  v.end = to;
  v.loop = loop;
  v.volume = volume;
  voices_[voice] = std::move(v);
}

void AudioMixer::remove(VoiceId voice) {
  voices_.erase(voice);
}

void AudioMixer::setPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void AudioMixer::setVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void AudioMixer::setLoop(VoiceId voice, bool loop) {
  // Turning it off lets the current pass play out: the position stays.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

bool AudioMixer::isSounding(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.samples) return false;
  const Voice& v = it->second;
  size_t n = v.frames();
  return n > v.start && (v.loop || v.position < n);
}

void AudioMixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  const size_t values = static_cast<size_t>(frames) * AudioSamples::kChannels;
  std::memset(out, 0, values * sizeof(float));
  for (auto& [id, v] : voices_) {
    if (v.paused || !v.samples) continue;
    const size_t n = v.frames();
    if (n <= v.start) continue;
    const int16_t* src = v.samples->data.data();
    const float gain = v.volume / AudioSamples::kFullScale;
    // Mono is heard on both sides: its one value is the left and the right.
    const size_t step = static_cast<size_t>(v.samples->channels);
    const size_t right = step - 1;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= n) {
        if (!v.loop) break;
        v.position = v.start;
      }
      out[2 * f] += static_cast<float>(src[step * v.position]) * gain;
      out[2 * f + 1] += static_cast<float>(src[step * v.position + right]) * gain;
      ++v.position;
    }
  }
  for (size_t i = 0; i < values; ++i) out[i] = softLimit(out[i]);
}

float AudioMixer::softLimit(float x) {
  // Linear below the knee; above it the sum bends smoothly towards the
  // ceiling and never reaches it, so voices together never clip.
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float room = kCeiling - kKnee;
  const float y = kKnee + room * std::tanh((a - kKnee) / room);
  return std::copysign(std::min(y, kCeiling), x);
}

}  // namespace nuko
