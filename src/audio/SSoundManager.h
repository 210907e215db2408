#pragma once

#include <array>
#include <memory>

#include "platform/media/AudioChannel.h"
#include "platform/scene/Component.h"

namespace nuko {

// Plays every sound effect and voice line of the sound players on three
// effect channels, plus one music channel, on a node of its own that
// survives scene loads.
//
// The music sounds at its volume (setVolumeMusic; playMusic starts it at the
// night's level, as effects start) times the level its scene asks for
// (setMusicLevel: 1 on the main screen, lower under a story) times the duck:
// while a voice line sounds the music gives way to it (kDuckLevel), and comes
// back when the voice ends. Level and duck move smoothly on the clock. The
// trace has "music" records: "play", "level", "duck" and "unduck".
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
  // The manager when there is one, without making it.
  static SSoundManager* existing();

  static constexpr float kDuckLevel = 0.3f;
  // How long the duck takes to fall or rise, and a new level to be reached.
  static constexpr double kDuckSeconds = 0.3;
  static constexpr double kLevelSeconds = 1.5;

  void onCreated() override;
  void onFrame() override;

  // On the first effect channel that is not playing; dropped when all are.
  // A voice line cuts the interface voice prompts still sounding: two voices
  // at once are never heard, and the story's own line comes first; one that
  // a prompt is saying already is not started again.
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
  // The level the music is to come to (clamped to 0..1), from where it is.
  void setMusicLevel(float level);
  float musicLevel() const { return level_; }
  float musicTargetLevel() const { return targetLevel_; }
  // A voice line sounds: on an effect channel, a clip of the narration
  // folder (voice/<code>/), or the interface voice prompts' own channel.
  bool voiceSounding() const;
  // A voice line sounds on an effect channel.
  bool effectVoiceSounding() const;
  bool musicDucked() const { return ducked_; }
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
  float musicVolume_ = 1;
  float level_ = 1;
  float targetLevel_ = 1;
  float duck_ = 1;
  bool ducked_ = false;

  void applyMusicVolume();

  static thread_local Ref<SSoundManager> instance;
};

}  // namespace nuko
