/*
 * Speaks the narrator's prompts, chosen by list position in the saved language. The public
 * operations either speak at once or start and cancel repeating calls, which come back to these
 * same operations through the names registered in describe. Guiding prompts pass through
 * playPromptIfQuiet, which drops them after bedtime or under another voice, while the welcome pair
 * goes straight to playPrompt. That method remembers the clip, so that the sound manager can ask,
 * before it starts a voice line, whether the same words are already being said.
 */
#include "audio/InterfaceSounds.h"

#include <iterator>

#include "app/Bedtime.h"
#include "app/SGamePackageSave.h"
#include "audio/SSoundManager.h"
#include "localization/Translation.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

thread_local Ref<InterfaceSounds> InterfaceSounds::_instance;
void InterfaceSounds::resetProcessState() {
  _instance.reset();
}

namespace {
// Each name must equal one registered in describe, since the timed calls reach their operation by
// name alone.
const Name kChooseDreamCall("ChooseDream");
const Name kInactivityGameCall("InactivityGame");
const Name kInactivityDecisionGameCall("InactivityDecisionGame");
const Name kTapNukoToDreamCall("TapNukoToDream");
const Name kTapNukoToWakeUpCall("TapNukoToWakeUp");
}  // namespace

void InterfaceSounds::describe(ClassBuilder<InterfaceSounds>& b) {
  b.kind("InterfaceSounds");
  b.field("audioSrc", &InterfaceSounds::audioSrc);
  b.field("Int_ES", &InterfaceSounds::Int_ES);
  b.field("Int_EN", &InterfaceSounds::Int_EN);
  b.field("Int_PT", &InterfaceSounds::Int_PT);
  b.field("Int_ZH", &InterfaceSounds::Int_ZH);
  b.field("Int_JA", &InterfaceSounds::Int_JA);
  b.field("Int_KO", &InterfaceSounds::Int_KO);
  b.field("Int_FR", &InterfaceSounds::Int_FR);
  b.field("Int_IT", &InterfaceSounds::Int_IT);
  b.field("Int_DE", &InterfaceSounds::Int_DE);
  b.field("Int_RU", &InterfaceSounds::Int_RU);
  b.field("Int_TK", &InterfaceSounds::Int_TK);
  b.method<&InterfaceSounds::Welcome>("Welcome");
  b.method<&InterfaceSounds::ChooseDream>("ChooseDream");
  b.method<&InterfaceSounds::InMainDream>("InMainDream");
  b.method<&InterfaceSounds::NotInMainDream>("NotInMainDream");
  b.method<&InterfaceSounds::InMainDreamWakeUp>("InMainDreamWakeUp");
  b.method<&InterfaceSounds::NotInMainDreamWakeUp>("NotInMainDreamWakeUp");
  b.method<&InterfaceSounds::StartInteractivityWatch>("StartInteractivityWatch");
  b.method<&InterfaceSounds::StopInteractivityWatch>("StopInteractivityWatch");
  b.method<&InterfaceSounds::InactivityGame>("InactivityGame");
  b.method<&InterfaceSounds::InactivityDecisionGame>("InactivityDecisionGame");
  b.method<&InterfaceSounds::TapNukoToDream>("TapNukoToDream");
  b.method<&InterfaceSounds::TapNukoToWakeUp>("TapNukoToWakeUp");
  b.method<&InterfaceSounds::InMain>("InMain");
  b.method<&InterfaceSounds::NotInMain>("NotInMain");
}

InterfaceSounds* InterfaceSounds::GetInstance() {
  InterfaceSounds* current = _instance.get();
  // A node about to be destroyed counts as gone: prompts started on it would be cut off with it.
  if (current && !current->node().destroyPending()) return current;
  Runtime& rt = Runtime::current();
  // Only a template that is there is instantiated, so that a missing one
  // gives the one line below; a damaged one also logs why.
  SceneNode* made =
      rt.resources().exists("resources/AudioSystem.json") ? rt.instantiate("AudioSystem") : nullptr;
  InterfaceSounds* sounds = made ? made->getComponent<InterfaceSounds>() : nullptr;
  if (!sounds) {
    // The template was there but lacks this component, so the node just made is of no use and must
    // not stay behind.
    if (made) made->destroy();
    rt.log().error("Error in singleton");
    return nullptr;
  }
  made->keepAcrossScenes();
  _instance = sounds;
  return sounds;
}

const InterfaceSounds* InterfaceSounds::current() {
  const InterfaceSounds* sounds = _instance.get();
  return sounds && !sounds->node().destroyPending() ? sounds : nullptr;
}

const std::vector<InterfaceSounds::ClipRef>& InterfaceSounds::languageList() const {
  // By the saved index (the language code table's order), not the
  // translation service's.
  const std::vector<ClipRef>* lists[] = {&Int_EN, &Int_ES, &Int_EN, &Int_PT, &Int_ZH, &Int_JA,
                                         &Int_KO, &Int_FR, &Int_IT, &Int_DE, &Int_RU, &Int_TK};
  // Entry 0 stands for no language chosen, hence the one extra. A language added to the table
  // without a list here stops the build instead of reading past the array.
  static_assert(std::size(lists) == Translation::kLanguageCount + 1);
  int32_t language = SGamePackageSave::GetInstance().m_Language;
  // The index comes from a file that can be edited, so a value such as -1 or 12 must not reach the
  // array.
  if (language < 0 || language > Translation::kLanguageCount) return Int_EN;
  const std::vector<ClipRef>& list = *lists[language];
  // The fallback is for a whole list, not for single clips: a list that is merely short gives no
  // clip at its missing positions, and that prompt stays silent.
  return list.empty() ? Int_EN : list;
}

InterfaceSounds::ClipRef InterfaceSounds::GetLocalizedAudio(int32_t index) const {
  const std::vector<ClipRef>& list = languageList();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

void InterfaceSounds::playPrompt(int32_t index) {
  ClipRef clip = GetLocalizedAudio(index);
  AudioChannel* channel = audioSrc.get();
  if (!clip || !channel) return;
  // Copied before the move below empties `clip`. With no clip or no channel the method has already
  // returned, and the former prompt stays the remembered one.
  lastPrompt_ = clip;
  channel->playOneShot(std::move(clip));
}

bool InterfaceSounds::promptSounding() const {
  // The sound manager relies on this too, both to duck the music and to decide whether a voice
  // line has to silence the prompts.
  return audioSrc && audioSrc->isPlaying();
}

bool InterfaceSounds::saying(const AudioClip& line) const {
  // The same file: the same words in the same language.
  return promptSounding() && lastPrompt_ && lastPrompt_->assetName() == line.assetName();
}

void InterfaceSounds::giveWay() {
  if (promptSounding()) audioSrc->stop();
}

bool InterfaceSounds::voiceSounding() const {
  // Asks for the manager without making it: a mere question should not create a node, and with no
  // manager no effect voice can sound.
  const SSoundManager* manager = SSoundManager::existing();
  if (manager && manager->effectVoiceSounding()) return true;
  for (const InterfaceSounds* other : runtime().findAll<InterfaceSounds>()) {
    if (other != this && other->promptSounding()) return true;
  }
  return false;
}

void InterfaceSounds::playPromptIfQuiet(int32_t index) {
  // Once the evening is over nothing guides the child on.
  Bedtime& bedtime = Bedtime::GetInstance();
  if (bedtime.asleep() || bedtime.over(runtime().clock().unscaledTime())) return;
  if (voiceSounding()) {
    runtime().trace().emit("prompt dropped", {{"node", node().path()}, {"index", index}});
    return;
  }
  playPrompt(index);
}

// The channel is tested before the first wait, so on a silent one the prompt starts without losing
// a frame. If the channel goes away meanwhile, the loop ends and playPrompt does nothing.
FrameRoutine InterfaceSounds::WaitAndPlay(int32_t index) {
  // Anything on the channel counts, one-shots started by others too.
  while (audioSrc && audioSrc->isPlaying()) co_await nextFrame();
  playPrompt(index);
}

void InterfaceSounds::Welcome() {
  // 0 to 98: the first variant has odds 50 in 99.
  int32_t r = runtime().random().range(0, 99);
  playPrompt(r % 2 == 0 ? kWelcome : kWelcomeSecond);
  // Comes after the welcome has been started, so that the routine finds the channel busy and the
  // second line follows the first instead of covering it.
  startRoutine(WaitAndPlay(kAfterWelcome));
}

void InterfaceSounds::ChooseDream() {
  playPromptIfQuiet(kChooseDream);
}

void InterfaceSounds::InMainDream() {
  // Only the first call on this instance speaks at once; later ones wait 30 seconds for the
  // series. The flag is used up even when the prompt is dropped as not quiet.
  if (FirstChooseDream) {
    ChooseDream();
    FirstChooseDream = false;
  }
  // Earlier series go on: a second call interleaves a second series.
  timedCall(kChooseDreamCall, kRepeatSeconds, kRepeatSeconds);
}

void InterfaceSounds::NotInMainDream() {
  cancelTimedCall(kChooseDreamCall);
}

void InterfaceSounds::InMainDreamWakeUp() {
  // Cancelling first makes a repeated call start the count again instead of adding a series. When
  // this and the dream reminders both start at 0, those fall at 30, 60, 90 and 120 seconds and
  // these at 45, 105 and 165.
  cancelTimedCall(kTapNukoToWakeUpCall);
  timedCall(kTapNukoToWakeUpCall, kWakeUpFirstSeconds, kWakeUpRepeatSeconds);
}

void InterfaceSounds::NotInMainDreamWakeUp() {
  cancelTimedCall(kTapNukoToWakeUpCall);
}

void InterfaceSounds::StartInteractivityWatch(bool IsDecision) {
  // Both kinds are stopped, whichever is asked for, so a change from story to decision leaves one
  // reminder running, with its 30 seconds counted from now.
  StopInteractivityWatch();
  timedCall(IsDecision ? kInactivityDecisionGameCall : kInactivityGameCall, kRepeatSeconds,
            kRepeatSeconds);
}

void InterfaceSounds::StopInteractivityWatch() {
  cancelTimedCall(kInactivityGameCall);
  cancelTimedCall(kInactivityDecisionGameCall);
}

void InterfaceSounds::InactivityGame() {
  playPromptIfQuiet(kInactivityGame);
}

void InterfaceSounds::InactivityDecisionGame() {
  // The upper bound is excluded, so the draw is 0 or 1 and each variant has even odds.
  playPromptIfQuiet(runtime().random().range(0, 2) == 0 ? kInactivityDecisionFirst
                                                        : kInactivityDecisionSecond);
}

void InterfaceSounds::TapNukoToDream() {
  playPromptIfQuiet(kTapNukoToDream);
}
void InterfaceSounds::TapNukoToWakeUp() {
  playPromptIfQuiet(kTapNukoToWakeUp);
}

void InterfaceSounds::InMain() {
  // Nothing is cancelled first, so pair each call with NotInMain. The first prompt comes after 30
  // seconds, not at once.
  timedCall(kTapNukoToDreamCall, kRepeatSeconds, kRepeatSeconds);
}
void InterfaceSounds::NotInMain() {
  cancelTimedCall(kTapNukoToDreamCall);
}

}  // namespace nuko
