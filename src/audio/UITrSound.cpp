/*
 * Plays a random voice line, at once or through timed calls, and remembers its clip. Restart and
 * RestartAfter first go through Stop, which clears the timers and silences the remembered clip,
 * then schedule "Play" by name. Play looks the line up in the bank, so the language is settled
 * when the line plays, not when it is scheduled.
 */
#include "audio/UITrSound.h"

#include <algorithm>

#include "audio/SSoundManager.h"
#include "audio/UISound.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

namespace {
const Name kUITrSoundPlay("Play");
}

void UITrSound::describe(ClassBuilder<UITrSound>& b) {
  b.kind("UITrSound");
  b.field("soundData", &UITrSound::soundData);
  b.field("PlayOnStart", &UITrSound::PlayOnStart);
  b.field("PlayOnDeactivate", &UITrSound::PlayOnDeactivate);
  b.field("PlayOnLoop", &UITrSound::PlayOnLoop);
  b.field("Delay", &UITrSound::Delay);
  b.field("Repeat", &UITrSound::Repeat);
  b.field("soundId", &UITrSound::soundId).hidden();
  b.field("AudioClipLength", &UITrSound::AudioClipLength).hidden();
  b.method<&UITrSound::Restart>("Restart");
  b.method<&UITrSound::Play>("Play");
  b.method<&UITrSound::Stop>("Stop");
}

void UITrSound::onFirstFrame() {
  if (PlayOnStart) Restart();
}

void UITrSound::onDeactivated() {
  // Adds one play without going through Stop, so a series already scheduled is not cancelled here.
  if (PlayOnDeactivate) timedCall(kUITrSoundPlay, 0);
}

void UITrSound::Restart() {
  // Also sets AudioClipLength to 0, so until the scheduled play finds a clip the length reads 0.
  Stop();
  timedCall(kUITrSoundPlay, Delay, repeatInterval(Repeat));
}

void UITrSound::RestartAfter(float atLeast) {
  Stop();
  // The longer wait wins: a Delay of 1 with `atLeast` 3 starts after 3 seconds, a Delay of 5 after
  // 5. The interval between later plays is unaffected.
  timedCall(kUITrSoundPlay, std::max(Delay, atLeast), repeatInterval(Repeat));
}

void UITrSound::Play() {
  // Cleared first, so after a draw that finds nothing playedClip gives none rather than the
  // previous line.
  currentClip.reset();
  if (!soundId.empty() && soundData) {
    int32_t i = runtime().random().range(0, static_cast<int32_t>(soundId.size()));
    currentClip = soundData->getAudioClip(soundId[static_cast<size_t>(i)]);
  }
  // A component with no ids is silent by design and leaves no trace; one with ids but no bank
  // does.
  if (!currentClip && !soundId.empty() && runtime().trace().enabled()) {
    // Silence where a voice line was meant: what a walk of the stories looks for.
    runtime().trace().emit("voice missing", {{"node", node().path()}, {"soundId", soundId}});
  }
  SSoundManager::GetInstance().playSoundFX(currentClip, PlayOnLoop);
  // Nothing found: the length stays as it was (0 after a Stop).
  if (currentClip) AudioClipLength = static_cast<float>(currentClip->length());
}

void UITrSound::Stop() {
  AudioClipLength = 0;
  cancelTimedCalls();
  SSoundManager::GetInstance().stopSFX(currentClip);
}

}  // namespace nuko
