/*
 * Shares a few effect channels and one music channel among all callers, on a node it makes for
 * itself. An effect request looks for a free channel, then lets makeWayFor settle matters with the
 * interface prompts, and only then plays. Each frame onFrame checks whether a voice sounds and
 * moves the duck and the level, which applyMusicVolume multiplies with the music's own volume.
 * onCreated has to fill the channel pointers before anything else runs, as they are used
 * unchecked.
 */
#include "audio/SSoundManager.h"

#include <algorithm>

#include "audio/InterfaceSounds.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

thread_local Ref<SSoundManager> SSoundManager::instance;
void SSoundManager::resetProcessState() {
  instance.reset();
}

void SSoundManager::describe(ClassBuilder<SSoundManager>& b) {
  b.kind("SSoundManager");
  b.method<&SSoundManager::stopAllSFX>("stopAllSFX");
  b.method<&SSoundManager::pauseMusic>("pauseMusic");
  b.method<&SSoundManager::resumeMusic>("resumeMusic");
  b.method<&SSoundManager::stopMusic>("stopMusic");
  b.method<&SSoundManager::setVolumeMusic>("setVolumeMusic");
  b.method<&SSoundManager::setVolumeFX>("setVolumeFX");
  b.method<&SSoundManager::setMusicLevel>("setMusicLevel");
}

namespace {
// A clip of the narration folder: content/voice/<code>/<id>.wav.
bool isVoiceLine(const AudioClip& clip) {
  // For content/voice/en/a.wav the parent is content/voice/en, and the folder above that is
  // "voice". A file directly in voice/, or one folder deeper, does not count.
  const std::filesystem::path& p = clip.path();
  return p.has_parent_path() && p.parent_path().parent_path().filename() == "voice";
}

// From `from` towards `to` by at most `step`.
float approach(float from, float to, float step) {
  // Stopping at `to` prevents overshoot and lands on it exactly: 0.9 towards 1 by 0.3 gives 1.
  // onFrame's comparisons depend on this to come to rest.
  return from < to ? std::min(from + step, to) : std::max(from - step, to);
}
}  // namespace

SSoundManager& SSoundManager::GetInstance() {
  SSoundManager* m = instance.get();
  if (!m || m->node().destroyPending()) {
    SceneNode& n = Runtime::current().createRoot("SSoundManager");
    n.keepAcrossScenes();
    m = &n.addComponent<SSoundManager>();
    instance = m;
  }
  return *m;
}

SSoundManager* SSoundManager::existing() {
  SSoundManager* m = instance.get();
  return m && !m->node().destroyPending() ? m : nullptr;
}

namespace {
// Before a voice line starts: the interface prompts still sounding stop,
// unless one of them is saying these very words (the dreams panel's voice
// and the prompt that repeats it), and then the line is not started again.
bool makeWayFor(Runtime& rt, const AudioClip& line) {
  if (!isVoiceLine(line)) return true;
  std::vector<InterfaceSounds*> prompts = rt.findAll<InterfaceSounds>();
  // Every prompt is asked before any is stopped; in a single pass one could be silenced and the
  // line then refused because of the next.
  for (const InterfaceSounds* p : prompts) {
    if (p->saying(line)) return false;
  }
  for (InterfaceSounds* p : prompts) p->giveWay();
  return true;
}
}  // namespace

void SSoundManager::onCreated() {
  for (auto& c : m_SourceFX) c = &node().addComponent<AudioChannel>();
  m_SourceMusic = &node().addComponent<AudioChannel>();
  m_SourceMusic->setLoop(true);
  m_SourceMusic->setVolume(1);
}

void SSoundManager::playSoundFX(std::shared_ptr<const AudioClip> fx, bool isLoop) {
  if (!fx) return;
  for (AudioChannel* c : m_SourceFX) {
    if (c->isPlaying()) continue;
    // Asked only once a free channel is found, so a line dropped for want of one does not cut the
    // prompts for nothing.
    if (!makeWayFor(runtime(), *fx)) return;
    c->setClip(std::move(fx));
    c->setLoop(isLoop);
    // Replaces whatever setVolumeFX last gave this channel; that volume holds only until the
    // channel's next start.
    c->setVolume(nightLevel_);
    c->play();
    return;
  }
}

void SSoundManager::playSoundFXSegment(std::shared_ptr<const AudioClip> fx, double from,
                                       double to) {
  if (!fx) return;
  for (AudioChannel* c : m_SourceFX) {
    if (c->isPlaying()) continue;
    if (!makeWayFor(runtime(), *fx)) return;
    c->setClip(std::move(fx));
    // The channel may have looped its previous sound, so the flag is cleared.
    c->setLoop(false);
    c->setVolume(nightLevel_);
    c->playSegment(from, to);
    return;
  }
}

AudioChannel* SSoundManager::channelOf(const AudioClip& clip) {
  AudioChannel* paused = nullptr;
  for (AudioChannel* c : m_SourceFX) {
    // Matches the very clip object, whereas stopSFX goes by name.
    if (c->clip().get() != &clip || !c->time()) continue;
    if (!c->isPaused()) return c;
    if (!paused) paused = c;
  }
  return paused;
}

void SSoundManager::stopSFX(std::shared_ptr<const AudioClip> sound) {
  if (!sound) return;
  for (AudioChannel* c : m_SourceFX) {
    if (c->isPlaying() && c->clip() && c->clip()->name() == sound->name()) {
      c->stop();
      return;
    }
  }
}

void SSoundManager::stopAllSFX() {
  // Interface prompts go on, since they sound on a channel of their own.
  for (AudioChannel* c : m_SourceFX) c->stop();
}

void SSoundManager::onFrame() {
  // Unscaled time keeps the fades at their pace when game time is slowed or stopped.
  auto dt = static_cast<float>(runtime().clock().unscaledDeltaTime());
  bool voice = voiceSounding();
  if (voice != ducked_) {
    ducked_ = voice;
    runtime().trace().emit("music", {{"phase", voice ? "duck" : "unduck"}});
  }
  // The step is scaled so that the whole way from 1 to 0.3 takes 0.3 seconds: a frame of 0.03
  // seconds moves it by 0.07, ten frames in all.
  float duck = approach(duck_, voice ? kDuckLevel : 1.0f,
                        dt * (1 - kDuckLevel) / static_cast<float>(kDuckSeconds));
  // The speed is constant, so only the full way from 0 to 1 takes 1.5 seconds; from 1 to 0.4 takes
  // 0.9.
  float level = approach(level_, targetLevel_, dt / static_cast<float>(kLevelSeconds));
  if (duck != duck_ || level != level_) {
    duck_ = duck;
    level_ = level;
    applyMusicVolume();
  }
}

bool SSoundManager::effectVoiceSounding() const {
  for (const AudioChannel* c : m_SourceFX) {
    if (c->isPlaying() && c->clip() && isVoiceLine(*c->clip())) return true;
  }
  return false;
}

bool SSoundManager::voiceSounding() const {
  if (effectVoiceSounding()) return true;
  // The placed prompts of a scene as well as the instance kept across scenes.
  for (const InterfaceSounds* prompts : runtime().findAll<InterfaceSounds>()) {
    if (prompts->promptSounding()) return true;
  }
  return false;
}

void SSoundManager::applyMusicVolume() {
  // With volume 1, level 0.5 and duck 0.3 the channel gets 0.15.
  m_SourceMusic->setVolume(musicVolume_ * level_ * duck_);
}

void SSoundManager::playMusic(std::shared_ptr<const AudioClip> music) {
  if (!music) return;
  // Recorded before the move below, which leaves `music` empty.
  runtime().trace().emit("music", {{"phase", "play"}, {"clip", music->name()}});
  m_SourceMusic->setClip(std::move(music));
  // Level and duck are not reset, so a tune started under a voice begins ducked.
  musicVolume_ = nightLevel_;
  applyMusicVolume();
  m_SourceMusic->play();
}

void SSoundManager::setMusicLevel(float level) {
  targetLevel_ = std::clamp(level, 0.0f, 1.0f);
  runtime().trace().emit("music", {{"phase", "level"}, {"level", targetLevel_}});
}

void SSoundManager::pauseMusic() {
  m_SourceMusic->pause();
}
void SSoundManager::resumeMusic() {
  m_SourceMusic->unpause();
}
void SSoundManager::stopMusic() {
  m_SourceMusic->stop();
}
void SSoundManager::setVolumeMusic(float volume) {
  // Taken as given, without clamping, and replaced by the night's level at the next playMusic.
  musicVolume_ = volume;
  applyMusicVolume();
}

void SSoundManager::setNightLevel(float level) {
  // Sounds already playing keep their volume; a fade has to lower them through setVolumeFX and
  // setVolumeMusic.
  nightLevel_ = std::clamp(level, 0.0f, 1.0f);
}

void SSoundManager::setVolumeFX(float volume) {
  for (AudioChannel* c : m_SourceFX) c->setVolume(volume);
}

}  // namespace nuko
