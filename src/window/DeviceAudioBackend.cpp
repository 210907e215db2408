/*
 * Plays clips through an SDL device while a timekeeper tracks the same voices by clock. The
 * timekeeper issues each voice's id and alone answers position and isAlive; the mixer holds the
 * samples under that id and only makes the sound. Without a device, or when a clip can't be
 * decoded, voices therefore still run and end on time. SDL's audio thread reads the mixer, so
 * calls into it from elsewhere take the device lock.
 */
#include "window/DeviceAudioBackend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/media/AudioClip.h"

namespace nuko {

DeviceAudioBackend::DeviceAudioBackend(const Clock& clock, Log& log, const ResourceStore& content,
                                       DeviceAudioOptions options)
    : log_(log),
      content_(content),
      timekeeper_(clock),
      cacheLimit_(options.cacheBytes),
      rate_(options.sampleRate) {
  if (!options.openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.info(std::string("audio: no audio device (") + SDL_GetError() +
              "); the app goes on silent");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = options.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioSamples::kChannels;
  want.samples = static_cast<Uint16>(options.bufferFrames);
  want.callback = &DeviceAudioBackend::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the rate may differ: SDL converts anything else for us.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    log_.info(std::string("audio: no audio device (") + SDL_GetError() +
              "); the app goes on silent");
    // Balances the init above; the destructor returns early when device_ is 0 and would not do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // Clips are decoded and segment frames counted at this rate, so it must be the one the device
  // really runs at, or sounds would play at the wrong pitch and speed.
  rate_ = have.freq;
  // SDL opens a device paused; the callback starts sounding only from here.
  SDL_PauseAudioDevice(device_, 0);
}

DeviceAudioBackend::~DeviceAudioBackend() {
  if (device_ == 0) return;
  // Closing ends the callback, which uses mixer_, before the members are destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceAudioBackend::pauseDevice(bool paused) {
  devicePaused_ = paused;
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

// With no device, the last value asked for is reported.
bool DeviceAudioBackend::devicePaused() const {
  return device_ != 0 ? SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED
                      : devicePaused_.load();
}

void DeviceAudioBackend::lock() const {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void DeviceAudioBackend::unlock() const {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void DeviceAudioBackend::callback(void* self, uint8_t* stream, int bytes) {
  // A stereo float frame is 8 bytes, so a 4096-byte buffer asks for 512 frames.
  auto* backend = static_cast<DeviceAudioBackend*>(self);
  // SDL holds the device lock around the callback.
  backend->mixer_.mix(reinterpret_cast<float*>(stream),
                      bytes / static_cast<int>(sizeof(float) * AudioSamples::kChannels));
}

void DeviceAudioBackend::mix(float* out, int frames) {
  lock();
  mixer_.mix(out, frames);
  unlock();
}

size_t DeviceAudioBackend::mixingVoices() const {
  lock();
  size_t n = mixer_.voiceCount();
  unlock();
  return n;
}

// Returns the clip's decoded samples, from the cache when it can, or null for a clip without a
// file or one that failed. Voices share ownership of their samples, so evicting an entry doesn't
// cut off a voice still playing it.
std::shared_ptr<const AudioSamples> DeviceAudioBackend::samplesOf(const AudioClip& clip) {
  if (clip.fileName().empty()) return nullptr;
  auto it = cache_.find(clip.fileName());
  if (it != cache_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.samples;
  }
  std::string error;
  auto file = content_.readBytes(clip.fileName(), error);
  auto samples = file ? decodeAudio(*file, rate_, clip.fileName(), error) : nullptr;
  if (!samples) log_.error("audio clip \"" + clip.name() + "\" plays silent: " + error);
  // A failure is kept too, so it is reported once.
  size_t bytes = samples ? samples->bytes() : 0;
  cache_[clip.fileName()] = Cached{samples, ++uses_};
  cacheBytes_ += bytes;
  // Evicts the least recently used entries until the total fits. Failed entries hold no bytes and
  // are passed over, and so is the clip just loaded; a single clip larger than the limit thus
  // stays, and the loop ends when nothing else is left.
  while (cacheBytes_ > cacheLimit_) {
    auto oldest = cache_.end();
    for (auto i = cache_.begin(); i != cache_.end(); ++i) {
      if (i->second.samples && i->first != clip.fileName() &&
          (oldest == cache_.end() || i->second.lastUse < oldest->second.lastUse)) {
        oldest = i;
      }
    }
    if (oldest == cache_.end()) break;
    cacheBytes_ -= oldest->second.samples->bytes();
    cache_.erase(oldest);
  }
  return samples;
}

VoiceId DeviceAudioBackend::start(const AudioClip& clip, bool loop, float volume) {
  VoiceId id = timekeeper_.start(clip, loop, volume);
  if (auto samples = samplesOf(clip)) {
    // Reading and decoding are done before the lock is taken, so the audio callback doesn't wait
    // for them.
    lock();
    mixer_.add(id, std::move(samples), loop, volume);
    unlock();
  }
  return id;
}

VoiceId DeviceAudioBackend::startSegment(const AudioClip& clip, double from, double to,
                                         float volume) {
  VoiceId id = timekeeper_.startSegment(clip, from, to, volume);
  if (auto samples = samplesOf(clip)) {
    // Seconds become the nearest frame, with negative times taken as 0: at 48000 Hz, 1.5 s is
    // frame 72000.
    auto frame = [this](double s) { return static_cast<size_t>(std::max(0.0, s) * rate_ + 0.5); };
    lock();
    mixer_.add(id, std::move(samples), false, volume, frame(from), frame(to));
    unlock();
  }
  return id;
}

void DeviceAudioBackend::stop(VoiceId voice) {
  timekeeper_.stop(voice);
  lock();
  mixer_.remove(voice);
  unlock();
}

void DeviceAudioBackend::setPaused(VoiceId voice, bool paused) {
  timekeeper_.setPaused(voice, paused);
  lock();
  mixer_.setPaused(voice, paused);
  unlock();
}

void DeviceAudioBackend::setVolume(VoiceId voice, float volume) {
  timekeeper_.setVolume(voice, volume);
  lock();
  mixer_.setVolume(voice, volume);
  unlock();
}

// The mixer keeps a finished voice until it is removed, and turning its loop on would make mix
// wrap it to the start and sound it again.
void DeviceAudioBackend::setLoop(VoiceId voice, bool loop) {
  // The timekeeper ignores a voice that has already ended; so does the ear.
  if (!timekeeper_.isAlive(voice)) return;
  timekeeper_.setLoop(voice, loop);
  lock();
  mixer_.setLoop(voice, loop);
  unlock();
}

std::optional<double> DeviceAudioBackend::position(VoiceId voice) const {
  return timekeeper_.position(voice);
}

bool DeviceAudioBackend::isAlive(VoiceId voice) const {
  return timekeeper_.isAlive(voice);
}

}  // namespace nuko
