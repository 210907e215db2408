#pragma once

#include <array>
#include <memory>

#include "platform/media/AudioChannel.h"
#include "platform/scene/Component.h"

namespace nuko {

// Plays every sound effect and voice line of the sound players on three
// effect channels, plus one music channel, on a node of its own that
// survives scene loads.
class SSoundManager : public ComponentOf<SSoundManager> {
 public:
  // Forgets the class-wide state, as a fresh process has none (a process
  // reset, run by each new runtime).
  static void resetProcessState();
  static constexpr int32_t maxAudioChannel = 3;

  static void describe(ClassBuilder<SSoundManager>& b);
  // The one manager, created (with its node) on first use or again after
  // its node was destroyed.
  static SSoundManager& GetInstance();

  void onCreated() override;

  // On the first effect channel that is not playing; dropped when all are.
  void playSoundFX(std::shared_ptr<const AudioClip> fx, bool isLoop);
  // Only the part from `from` to `to` seconds, on the first effect channel
  // that is not playing; dropped when all are.
  void playSoundFXSegment(std::shared_ptr<const AudioClip> fx, double from, double to);
  // The effect channel that has `clip` sounding, one that plays before one
  // that is paused; none when the clip does not sound.
  AudioChannel* channelOf(const AudioClip& clip);
  // Stops the first playing effect channel whose clip has the same name.
  void stopSFX(std::shared_ptr<const AudioClip> sound);
  void stopAllSFX();
  void playMusic(std::shared_ptr<const AudioClip> music);
  void pauseMusic();
  void resumeMusic();
  void stopMusic();
  void setVolumeMusic(float volume);
  void setVolumeFX(float volume);
  // The night's level (bedtime fade): what new sounds start at instead of
  // full volume, so nothing started during or after the fade is louder
  // than the fade has come to. 1 by day.
  void setNightLevel(float level);
  float nightLevel() const { return nightLevel_; }

  AudioChannel& effectChannel(int index) { return *m_SourceFX[static_cast<size_t>(index)]; }
  AudioChannel& musicChannel() { return *m_SourceMusic; }

 private:
  // Components of this node; they live exactly as long as the manager.
  std::array<AudioChannel*, maxAudioChannel> m_SourceFX{};
  AudioChannel* m_SourceMusic = nullptr;
  float nightLevel_ = 1;

  static thread_local Ref<SSoundManager> instance;
};

}  // namespace nuko
