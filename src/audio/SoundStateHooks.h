#pragma once

#include <memory>
#include <vector>

#include "audio/SSoundManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationStateHooks.h"
#include "platform/scene/Runtime.h"

namespace nuko {

// What the two state sound players share: a bank, candidates drawn at
// random, and a sound started once per visit at `timeToStart` seconds into
// the state. `T` is the player, `Bank` its bank, `Key` a bank's lookup key.
template <class T, class Bank, class Key>
class SoundStateHooks : public AnimationStateHooksOf<T> {
 public:
  std::shared_ptr<const Bank> soundData;
  std::vector<Key> sound;
  float timeToStart = 0;
  bool loop = false;
  bool stopSound = true;

  static void describeSound(ClassBuilder<T>& b) {
    b.field("soundData", &SoundStateHooks::soundData);
    b.field("sound", &SoundStateHooks::sound).hidden();
    b.field("timeToStart", &SoundStateHooks::timeToStart);
    b.field("loop", &SoundStateHooks::loop);
    b.field("stopSound", &SoundStateHooks::stopSound);
  }

  void onStateEnter(AnimationController& c, const AnimationStateInfo& s) override {
    isSoundLaunched = false;
    if (timeToStart > 0) {
      // A state of length 0 has no time to wait through: its sound starts
      // at its first update, where it reports normalized time 1.
      timeToStartNormalize = s.length > 0 ? timeToStart / s.length : 0.0f;
    } else {
      playCandidate(c);
      isSoundLaunched = true;
    }
  }

  void onStateUpdate(AnimationController& c, const AnimationStateInfo& s) override {
    if (s.normalizedTime >= timeToStartNormalize && !isSoundLaunched) {
      isSoundLaunched = true;
      playCandidate(c);
    }
  }

  void onStateExit(AnimationController& /*c*/, const AnimationStateInfo& /*s*/) override {
    // The clip this visit started, not another draw: with two candidates a
    // fresh draw could leave a loop playing on its channel for good.
    if (stopSound || loop) SSoundManager::GetInstance().stopSFX(started_);
    started_.reset();
  }

  float normalizedStart() const { return timeToStartNormalize; }
  bool soundLaunched() const { return isSoundLaunched; }

 private:
  std::shared_ptr<const AudioClip> candidate(AnimationController& c) const {
    if (sound.empty() || !soundData) return nullptr;
    int32_t i = c.runtime().random().range(0, static_cast<int32_t>(sound.size()));
    return soundData->getAudioClip(sound[static_cast<size_t>(i)]);
  }
  void playCandidate(AnimationController& c) {
    started_ = candidate(c);
    SSoundManager::GetInstance().playSoundFX(started_, loop);
  }

  float timeToStartNormalize = 0;
  bool isSoundLaunched = false;
  std::shared_ptr<const AudioClip> started_;
};

}  // namespace nuko
