#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/HeadlessAudioBackend.h"
#include "platform/scene/ResourceStore.h"
#include "window/AudioMixer.h"
#include "window/AudioSamples.h"

namespace nuko {

struct DeviceAudioOptions {
  // False: no device is opened and nothing is heard, but the mixer can be
  // pulled by hand with mix() (tests).
  bool openDevice = true;
  int sampleRate = 48000;
  int bufferFrames = 1024;
  // Decoded clips kept for the next time they play, least recently used
  // dropped first (a playing voice keeps its own): about 20 seconds of
  // stereo sound at 48000 Hz, the music and a frame's narration.
  size_t cacheBytes = 4u << 20;
};

// Plays the voices aloud on the system's audio device (SDL). When a voice is
// alive and when it ends is decided exactly as the headless backend decides
// it, on the runtime clock, so a run behaves the same with and without a
// device; the samples are mixed for the ear alongside. Each clip's file is
// decoded once and kept while the cache has room. With no audio device there
// is one line in the log and the app goes on silent, as headless.
class DeviceAudioBackend : public AudioBackend {
 public:
  // Clip files are read from `content`, through its confined access.
  DeviceAudioBackend(const Clock& clock, Log& log, const ResourceStore& content,
                     DeviceAudioOptions options = {});
  ~DeviceAudioBackend() override;
  DeviceAudioBackend(const DeviceAudioBackend&) = delete;
  DeviceAudioBackend& operator=(const DeviceAudioBackend&) = delete;

  VoiceId start(const AudioClip& clip, bool loop, float volume) override;
  void stop(VoiceId voice) override;
  void setPaused(VoiceId voice, bool paused) override;
  void setVolume(VoiceId voice, float volume) override;
  void setLoop(VoiceId voice, bool loop) override;
  bool isAlive(VoiceId voice) const override;
  // Kept on the runtime clock, as headless, so what follows the voice
  // (read-along) sees the same moments with and without a device.
  std::optional<double> position(VoiceId voice) const override;
  VoiceId startSegment(const AudioClip& clip, double from, double to, float volume) override;

  bool hasDevice() const { return device_ != 0; }
  // Holds or resumes the device itself, whatever the voices do (the app gone
  // to the background). Safe from any thread.
  void pauseDevice(bool paused);
  bool devicePaused() const;
  int sampleRate() const { return rate_; }
  // Mixes the next `frames` stereo frames into `out` (what the device
  // callback does).
  void mix(float* out, int frames);
  size_t mixingVoices() const;

 private:
  static void callback(void* self, uint8_t* stream, int bytes);
  std::shared_ptr<const AudioSamples> samplesOf(const AudioClip& clip);
  void lock() const;
  void unlock() const;

  Log& log_;
  const ResourceStore& content_;
  HeadlessAudioBackend timekeeper_;
  AudioMixer mixer_;  // shared with the audio thread: guarded by the device lock
  struct Cached {
    std::shared_ptr<const AudioSamples> samples;  // null: the file did not decode
    uint64_t lastUse = 0;
  };
  std::map<std::string, Cached> cache_;  // by content name
  size_t cacheBytes_ = 0;
  size_t cacheLimit_ = 0;
  uint64_t uses_ = 0;
  uint32_t device_ = 0;
  std::atomic<bool> devicePaused_ = false;
  int rate_ = 0;
};

}  // namespace nuko
