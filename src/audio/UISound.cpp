/*
 * Plays sounds from a bank by position, at once or through timed calls made by method name.
 * Restart and deactivation schedule "Play", which draws a random entry of `soundIndex`. Both forms
 * of Play end in playPosition, which resolves the clip and hands it to the sound manager.
 */
#include "audio/UISound.h"

#include <cmath>

#include "audio/SSoundManager.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {


namespace {
// Must match the name registered in `describe`, since timed calls find the method by it.
const Name kUISoundPlay("Play");
}

double repeatInterval(float repeat) {
  // NaN fails the first test and also gives 0. So 2.5 stays 2.5, while -1 and infinity become 0.
  return repeat > 0 && std::isfinite(repeat) ? static_cast<double>(repeat) : 0.0;
}

void UISound::describe(ClassBuilder<UISound>& b) {
  b.kind("UISound");
  b.field("soundData", &UISound::soundData);
  b.field("PlayOnStart", &UISound::PlayOnStart);
  b.field("PlayOnDeactivate", &UISound::PlayOnDeactivate);
  b.field("PlayOnLoop", &UISound::PlayOnLoop);
  b.field("Delay", &UISound::Delay);
  b.field("Repeat", &UISound::Repeat);
  b.field("soundIndex", &UISound::soundIndex);
  b.method<&UISound::Restart>("Restart");
  // The casts pick one overload each; both are registered under the same name and differ by their
  // argument.
  b.method<static_cast<void (UISound::*)()>(&UISound::Play)>("Play");
  b.method<static_cast<void (UISound::*)(int32_t)>(&UISound::Play)>("Play");
  b.method<&UISound::Stop>("Stop");
}

void UISound::onFirstFrame() {
  if (PlayOnStart) Restart();
}

void UISound::onDeactivated() {
  // Timed calls keep running while the component is inactive.
  if (PlayOnDeactivate) timedCall(kUISoundPlay, 0);
}

void UISound::Restart() {
  timedCall(kUISoundPlay, Delay, repeatInterval(Repeat));
}

void UISound::Play() {
  // With an empty list there is no entry to draw, and indexing below would be out of bounds.
  if (soundIndex.empty()) return;
  int32_t i = runtime().random().range(0, static_cast<int32_t>(soundIndex.size()));
  playPosition(soundIndex[static_cast<size_t>(i)]);
}

void UISound::Play(int32_t index) {
  // `index` counts within `soundIndex`, not within the bank: with {4, 7}, Play(1) plays bank
  // position 7 and Play(2) does nothing.
  if (index < 0 || static_cast<size_t>(index) >= soundIndex.size()) return;
  playPosition(soundIndex[static_cast<size_t>(index)]);
}

void UISound::Stop() {
  cancelTimedCalls();
}

void UISound::playPosition(int32_t position) {
  std::shared_ptr<const AudioClip> clip = soundData ? soundData->getAudioClip(position) : nullptr;
  SSoundManager::GetInstance().playSoundFX(std::move(clip), PlayOnLoop);
}

}  // namespace nuko
