/*
 * Plays a clip as the main voice and others as one-shots, asking the runtime's AudioSystem for
 * voices and keeping only their ids. play and playSegment both pass through readyToPlay, which
 * ends the old main voice and lifts a pause before the new one starts. An id stays here after its
 * sound has ended, so a nonzero main_ means only that something was started, and isPlaying has to
 * ask the system. paused_ belongs to the channel rather than to a voice and can be set while
 * nothing sounds.
 */
#include "platform/media/AudioChannel.h"

#include <algorithm>

#include "platform/media/AudioSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {


void AudioChannel::describe(ClassBuilder<AudioChannel>& b) {
  b.kind("AudioChannel");
  b.field("Clip", &AudioChannel::Clip).help("The clip that Play starts.");
  b.field("Loop", &AudioChannel::Loop);
  b.field("Volume", &AudioChannel::Volume);
  b.field("PlayOnActivate", &AudioChannel::PlayOnActivate)
      .help("Plays the clip each time the channel becomes active.");
  b.method<&AudioChannel::play>("Play");
  b.method<&AudioChannel::stop>("Stop");
  b.method<&AudioChannel::pause>("Pause");
  b.method<&AudioChannel::unpause>("UnPause");
}

// The voices live in the audio system, so a looping one would outlast its channel if it were not
// stopped here.
AudioChannel::~AudioChannel() {
  stopAll();
}

AudioSystem* AudioChannel::audio() const {
  // A node outside a runtime falls back to the current one; with neither, the result is null.
  Runtime* rt = node().runtime() ? node().runtime() : Runtime::currentOrNull();
  return rt ? &rt->system<AudioSystem>() : nullptr;
}

void AudioChannel::setClip(std::shared_ptr<const AudioClip> clip) {
  // Clips are compared by pointer: setting the same object again lets it play on. One-shots
  // continue either way.
  if (clip == Clip) return;
  if (main_ != 0) {
    if (AudioSystem* a = audio()) a->stop(main_);
    main_ = 0;
  }
  Clip = std::move(clip);
}

void AudioChannel::setLoop(bool loop) {
  Loop = loop;
  if (main_ != 0) audio()->setLoop(main_, loop);
}

void AudioChannel::setVolume(float volume) {
  Volume = std::clamp(volume, 0.0f, 1.0f);
  if (main_ == 0 && oneShots_.empty()) return;
  AudioSystem* a = audio();
  if (main_ != 0) a->setVolume(main_, Volume);
  // Each one-shot keeps its own scale so that it can follow the channel: scale 0.5 at volume 0.8
  // gives 0.4.
  for (const OneShot& s : oneShots_) a->setVolume(s.voice, Volume * s.scale);
}

AudioSystem* AudioChannel::readyToPlay() {
  AudioSystem* a = audio();
  if (!a) return nullptr;
  // This happens even when no clip is set, so play without a clip still ends the old main voice.
  // With main_ at 0, the unpause below reaches only the one-shots.
  if (main_ != 0) a->stop(main_);
  main_ = 0;
  // Play resumes a paused channel, one-shots included.
  if (paused_) unpause();
  return Clip ? a : nullptr;
}

void AudioChannel::play() {
  if (AudioSystem* a = readyToPlay()) main_ = a->start(*Clip, Loop, Volume, node(), false);
}

void AudioChannel::playSegment(double from, double to) {
  if (AudioSystem* a = readyToPlay()) main_ = a->startSegment(*Clip, from, to, Volume, node());
}

std::optional<double> AudioChannel::time() const {
  if (main_ == 0) return std::nullopt;
  AudioSystem* a = audio();
  return a ? a->position(main_) : std::nullopt;
}

void AudioChannel::stop() {
  stopAll();
  // Without this, a one-shot started after the stop would be held by the old pause.
  paused_ = false;
}

void AudioChannel::stopAll() {
  if (main_ == 0 && oneShots_.empty()) return;
  Runtime* rt = node().runtime() ? node().runtime() : Runtime::currentOrNull();
  // During teardown the facility may already be gone: nothing sounds then.
  AudioSystem* a = rt ? rt->findSystem<AudioSystem>() : nullptr;
  if (a) {
    if (main_ != 0) a->stop(main_);
    for (const OneShot& s : oneShots_) a->stop(s.voice);
  }
  main_ = 0;
  oneShots_.clear();
}

void AudioChannel::pause() {
  if (paused_) return;
  // Set before the early return, because playOneShot reads it for sounds started later.
  paused_ = true;
  if (main_ == 0 && oneShots_.empty()) return;
  AudioSystem* a = audio();
  if (main_ != 0) a->setPaused(main_, true);
  for (const OneShot& s : oneShots_) a->setPaused(s.voice, true);
}

void AudioChannel::unpause() {
  if (!paused_) return;
  paused_ = false;
  if (main_ == 0 && oneShots_.empty()) return;
  AudioSystem* a = audio();
  if (main_ != 0) a->setPaused(main_, false);
  for (const OneShot& s : oneShots_) a->setPaused(s.voice, false);
}

void AudioChannel::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) return;
  AudioSystem* a = audio();
  if (!a) return;
  pruneOneShots();
  // Only the lower end is bounded: scale 2 on a channel at 0.5 plays at 1.
  volumeScale = std::max(volumeScale, 0.0f);
  VoiceId v = a->start(*clip, false, Volume * volumeScale, node(), true);
  if (paused_) a->setPaused(v, true);
  oneShots_.push_back({v, volumeScale});
}

void AudioChannel::pruneOneShots() {
  AudioSystem* a = audio();
  // The caller must already have found an audio system. Apart from stopAll, this is the only place
  // where ended one-shots leave the list.
  std::erase_if(oneShots_, [&](const OneShot& s) { return !a->isAlive(s.voice); });
}

bool AudioChannel::isPlaying() const {
  if (paused_ || (main_ == 0 && oneShots_.empty())) return false;
  AudioSystem* a = audio();
  if (!a) return false;
  // main_ may be 0 here, for which the system answers false.
  if (a->isAlive(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& s) { return a->isAlive(s.voice); });
}

void AudioChannel::onActivated() {
  if (PlayOnActivate) play();
}

void AudioChannel::onDeactivated() {
  stop();
}

}  // namespace nuko
