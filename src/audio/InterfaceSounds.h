#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/media/AudioChannel.h"
#include "platform/media/AudioClip.h"
#include "platform/scene/Component.h"

namespace nuko {

// The narrator's interface prompts: welcome, choose a dream, tap the
// character, and the inactivity reminders, from parallel lists of clips, one
// per language (English for a language whose list is empty), played as
// one-shots on a channel of its own. The repeating prompts are timed calls
// of its own operations by name.
class InterfaceSounds : public ComponentOf<InterfaceSounds> {
 public:
  // Forgets the class-wide state, as a fresh process has none (a process
  // reset, run by each new runtime).
  static void resetProcessState();
  using ClipRef = std::shared_ptr<const AudioClip>;

  // List positions of the prompts.
  static constexpr int32_t kWelcome = 0;
  static constexpr int32_t kChooseDream = 2;
  static constexpr int32_t kInactivityDecisionFirst = 3;
  static constexpr int32_t kInactivityGame = 7;
  static constexpr int32_t kInactivityDecisionSecond = 8;
  static constexpr int32_t kTapNukoToDream = 12;
  static constexpr int32_t kAfterWelcome = 13;
  static constexpr int32_t kTapNukoToWakeUp = 14;
  static constexpr int32_t kWelcomeSecond = 15;
  // Seconds between the repetitions of a prompt.
  static constexpr double kRepeatSeconds = 30;
  // "Tap the character to wake him up" while he lies dreaming: first half-way
  // between two "choose a dream" reminders, then at every second gap, so
  // that the two never meet and the asking for a dream comes first.
  static constexpr double kWakeUpFirstSeconds = 45;
  static constexpr double kWakeUpRepeatSeconds = 60;

  Ref<AudioChannel> audioSrc;
  std::vector<ClipRef> Int_ES;
  std::vector<ClipRef> Int_EN;
  std::vector<ClipRef> Int_PT;
  std::vector<ClipRef> Int_ZH;
  std::vector<ClipRef> Int_JA;
  std::vector<ClipRef> Int_KO;
  std::vector<ClipRef> Int_FR;
  std::vector<ClipRef> Int_IT;
  std::vector<ClipRef> Int_DE;
  std::vector<ClipRef> Int_RU;
  std::vector<ClipRef> Int_TK;

  static void describe(ClassBuilder<InterfaceSounds>& b);

  // The instance made from the node template "AudioSystem" on first use (or
  // again once its node is gone); none, with "Error in singleton" logged,
  // when there is no such template.
  static InterfaceSounds* GetInstance();
  // The instance when there is one, without making it.
  static const InterfaceSounds* current();

  void Welcome();
  void ChooseDream();
  void InMainDream();
  void NotInMainDream();
  // Repeats TapNukoToWakeUp, as set out above, until NotInMainDreamWakeUp.
  void InMainDreamWakeUp();
  void NotInMainDreamWakeUp();
  void StartInteractivityWatch(bool IsDecision);
  void StopInteractivityWatch();
  void InactivityGame();
  void InactivityDecisionGame();
  void TapNukoToDream();
  void TapNukoToWakeUp();
  void InMain();
  void NotInMain();

  // Whether a prompt of this component sounds.
  bool promptSounding() const;
  // Whether the prompt last played, still sounding, is `line`'s words.
  bool saying(const AudioClip& line) const;
  // Stops the prompts still sounding, for a voice line that begins.
  void giveWay();

 private:
  // The saved language's list: English for none saved, or for a language
  // whose list is empty.
  const std::vector<ClipRef>& languageList() const;
  // The clip at `index` of the saved language's list, or none past its end.
  ClipRef GetLocalizedAudio(int32_t index) const;
  void playPrompt(int32_t index);
  // Plays `index` unless another voice line already sounds: a guiding
  // prompt is never heard over another voice, and one that would be is
  // dropped, not kept for later, since its repetition brings it back and a
  // late one would follow the line that just spoke to the child, or what the
  // child has done since. Its own prompts overlap on its channel as
  // one-shots do; the scenes run one repetition at a time. None is played
  // once the evening is over (bedtime).
  void playPromptIfQuiet(int32_t index);
  // A voice line of the sound manager, or a prompt of another component.
  bool voiceSounding() const;
  // Waits for the channel to fall silent, then plays `index`.
  FrameRoutine WaitAndPlay(int32_t index);

  bool FirstChooseDream = true;
  ClipRef lastPrompt_;

  static thread_local Ref<InterfaceSounds> _instance;
};

}  // namespace nuko
