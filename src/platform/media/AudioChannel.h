#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/media/AudioBackend.h"
#include "platform/media/AudioClip.h"
#include "platform/scene/Component.h"

namespace nuko {

// A sound source on a node: one clip that plays, loops, pauses and stops,
// plus any number of overlapping one-shots that play to their end.
//
// isPlaying is true while the clip or any one-shot still sounds; a paused
// channel is not playing. Pause and unpause hold and resume the one-shots
// too, and a one-shot started on a paused channel waits for the unpause.
// Stop silences the one-shots as well. A channel that is deactivated (the
// component or its node) stops everything; with PlayOnActivate it starts
// its clip again when activated.
class AudioChannel : public ComponentOf<AudioChannel> {
 public:
  std::shared_ptr<const AudioClip> Clip;
  bool Loop = false;
  float Volume = 1;
  bool PlayOnActivate = false;

  static void describe(ClassBuilder<AudioChannel>& b);
  ~AudioChannel() override;

  const std::shared_ptr<const AudioClip>& clip() const { return Clip; }
  // A different clip ends the one playing.
  void setClip(std::shared_ptr<const AudioClip> clip);
  bool loop() const { return Loop; }
  void setLoop(bool loop);
  float volume() const { return Volume; }
  void setVolume(float volume);
  double clipLength() const { return Clip ? Clip->length() : 0.0; }

  // Starts the clip from its beginning (restarting it if it plays).
  void play();
  // Plays only the part of the clip from `from` to `to` seconds, once, as
  // play does otherwise.
  void playSegment(double from, double to);
  // Where the clip is, in seconds; held while paused; none when it is not
  // sounding (never started, stopped, ended) or the output cannot tell.
  std::optional<double> time() const;
  void stop();
  void pause();
  void unpause();
  bool isPaused() const { return paused_; }
  // Plays a clip once at `volumeScale` times the channel's volume, over
  // whatever already sounds.
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  bool isPlaying() const;

  void onActivated() override;
  void onDeactivated() override;

 private:
  class AudioSystem* audio() const;
  // Stops the main voice and lifts a pause; the audio system when there is a
  // clip to start.
  class AudioSystem* readyToPlay();
  void stopAll();
  void pruneOneShots();

  VoiceId main_ = 0;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
  bool paused_ = false;
};

}  // namespace nuko
