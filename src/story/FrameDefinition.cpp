#include "story/FrameDefinition.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Bedtime.h"
#include "app/SGamePackageSave.h"
#include "audio/SSoundManager.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/UiRect.h"
#include "story/MovieCameraAnimation.h"
#include "story/SelectionClickedQuad.h"
#include "story/StoryClock.h"

namespace nuko {

namespace {

bool voiceActive() {
  return SGamePackageSave::GetInstance().m_VoiceActive;
}

bool readAlongOn() {
  return Bedtime::GetInstance().settings.readAlong;
}
}  // namespace

void FrameDefinition::describe(ClassBuilder<FrameDefinition>& b) {
  b.kind("FrameDefinition");
  b.needs<UiRect>();
  b.field("frameIndex", &FrameDefinition::frameIndex);
  b.field("IsDecisionFrame", &FrameDefinition::IsDecisionFrame);
  b.field("VideoImage", &FrameDefinition::VideoImage);
  b.field("Interaction", &FrameDefinition::Interaction);
  b.field("GotoNext", &FrameDefinition::GotoNext);
  b.field("CurrentPressed", &FrameDefinition::CurrentPressed);
  b.field("Replay", &FrameDefinition::Replay).required();
  b.field("ReplaySprite", &FrameDefinition::ReplaySprite);
  b.field("PlaySprite", &FrameDefinition::PlaySprite);
  b.field("NormalFrame", &FrameDefinition::NormalFrame).required();
  b.field("DecisionFrame", &FrameDefinition::DecisionFrame).required();
  b.field("EndFrame", &FrameDefinition::EndFrame).required();
  // Bound from the node itself; declared so that their absence fails the load.
  b.field("SubtitleString", &FrameDefinition::SubtitleString).required().hidden();
  b.field("NarratorAudio", &FrameDefinition::NarratorAudio).required().hidden();
  b.method<&FrameDefinition::CurrentFrameChanged>("CurrentFrameChanged");
  b.method<&FrameDefinition::FramePressed>("FramePressed");
  b.method<&FrameDefinition::ShowReplay>("ShowReplay");
  b.method<&FrameDefinition::WordTapped>("WordTapped");
}

void FrameDefinition::SetFramePosition() {
  if (frameIndex == -1) return;
  node().getComponent<UiRect>()->setAnchoredPosition(
      {kFramePitch * static_cast<float>(frameIndex) + kFrameOffset, 0});
}

void FrameDefinition::setReplayShown(bool shown) {
  // Tested: while a scene is torn down the overlay's node may already be gone.
  if (ImageView* replay = Replay.get()) replay->node().setActive(shown);
}

void FrameDefinition::playVideo() {
  movie_clip->play();
  timedCall("ShowReplay", movie_clip->clipLength());
}

void FrameDefinition::onCreated() {
  SetFramePosition();
  if (VideoImage) VideoImage->setActive(false);
  node().setLocalScale(kWaitingScale);
  SubtitleString.bind();
  NarratorAudio.bind();
  movie_clip = node().getComponent<VideoPlayback>();
  if (Interaction) Interaction->setInteractable(true);
  if (frameIndex == 0 && movie_clip && VideoImage) {
    node().setLocalScale(kCurrentScale);
    movie_clip->play();
    setReplayShown(false);
    timedCall("ShowReplay", movie_clip->clipLength());
  }
}

void FrameDefinition::onActivated() {
  MovieCameraAnimation::OnCurrentFrameChange.join(
      currentFrameChangeDelegate::of<&FrameDefinition::CurrentFrameChanged>(*this));
  // Back with its story (the child chose to keep dreaming): a waiting frame
  // wears its play cover again, as it did before, so a press on it is the
  // way on and never the body's own press.
  if (!isActiveFrame && hasWaited_ && Replay) {
    Replay->setOverrideSprite(PlaySprite);
    setReplayShown(true);
  }
}

void FrameDefinition::onDeactivated() {
  MovieCameraAnimation::OnCurrentFrameChange.leave(
      currentFrameChangeDelegate::of<&FrameDefinition::CurrentFrameChanged>(*this));
  // Tested: at the end of a scene the other nodes may be gone before this one.
  for (UITrSound* voice :
       {NarratorAudio.get(), NormalFrame.get(), DecisionFrame.get(), EndFrame.get()}) {
    if (voice) voice->Stop();
  }
  stopOffer();
  setReplayShown(false);
  readAlong_.stop();
  if (TextLabel* label = subtitleLabel()) label->clearWordTapListener(*this);
}

void FrameDefinition::startSizeChange(Vec3 to) {
  _isLerping = true;
  _timeStartedLerping = runtime().clock().time();
  _startScale = node().localScale();
  _endScale = to;
}

void FrameDefinition::CurrentFrameChanged(int32_t currentFrame) {
  bool current = currentFrame == frameIndex;
  if (current) {
    startSizeChange(kCurrentScale);
    setReplayShown(false);
    if (movie_clip) playVideo();
    SubtitleString->UseIndex(0);
    if (TextLabel* label = subtitleLabel()) {
      label->setWordTapListener<&FrameDefinition::WordTapped>(*this);
      offerWords(*label);
    }
  } else if (isActiveFrame) {
    startSizeChange(kWaitingScale);
    stopOffer();
    NarratorAudio->Stop();
    readAlong_.stop();
    if (TextLabel* label = subtitleLabel()) label->clearWordTapListener(*this);
    setReplayShown(false);
    if (movie_clip) {
      if (VideoImage) VideoImage->setActive(false);
      movie_clip->stop();
    }
  }
  isActiveFrame = current;
  if (!current) {
    hasWaited_ = true;
    Replay->setOverrideSprite(PlaySprite);
    setReplayShown(true);
  }
}

void FrameDefinition::onFixedStep() {
  if (_isLerping) {
    double t =
        storyclock::progress(runtime().clock().time(), _timeStartedLerping, timeTakenDuringLerp);
    // At the end exactly its end scale, not within a rounding of it.
    node().setLocalScale(t >= 1 ? _endScale
                                : lerp(_startScale, _endScale, clamp01(static_cast<float>(t))));
    if (t >= 1) {
      _isLerping = false;
      if (isActiveFrame) {
        // A prompt still sounding from the frame before falls silent before
        // the line starts, never under it.
        for (UITrSound* prompt : {NormalFrame.get(), DecisionFrame.get(), EndFrame.get()}) {
          prompt->Stop();
        }
        if (voiceActive()) playNarration();
        // The offer comes before the prompt, which waits for its end.
        if (voiceActive() && IsDecisionFrame && !choices().empty()) {
          offering_ = true;
          offerRoutine_ = startRoutine(OfferChoices());
        }
        ResetInterfaceAudio();
      }
    }
  }
  if (isActiveFrame && movie_clip && VideoImage && !VideoImage->activeSelf()) {
    VideoImage->setActive(movie_clip->isPlaying());
  }
}

void FrameDefinition::ResetInterfaceAudio() {
  NormalFrame->Stop();
  DecisionFrame->Stop();
  EndFrame->Stop();
  if (voiceActive() && !offering_) {
    // The prompt waits for the frame's narration, in every language: it
    // comes after its own delay, but never before the line has been read.
    float narration = NarratorAudio->AudioClipLength;
    float atLeast = narration > 0 ? narration + kPromptAfterNarration : 0;
    if (IsDecisionFrame) {
      DecisionFrame->RestartAfter(atLeast);
    } else {
      NormalFrame->RestartAfter(atLeast);
    }
  }
}

void FrameDefinition::ChoiceTaken() {
  // The child did what the prompts ask: they fall silent, and the frame's
  // own line makes way for the choice's.
  for (UITrSound* voice :
       {NarratorAudio.get(), NormalFrame.get(), DecisionFrame.get(), EndFrame.get()}) {
    if (voice) voice->Stop();
  }
  stopOffer();
  readAlong_.stop();
}

std::vector<SelectionClickedQuad*> FrameDefinition::choices() const {
  std::vector<SelectionClickedQuad*> out;
  for (const auto& child : node().children()) {
    if (!child->activeInHierarchy()) continue;  // an option already taken
    if (auto* c = child->getComponent<SelectionClickedQuad>()) out.push_back(c);
  }
  return out;
}

bool FrameDefinition::narrationSounding() const {
  const auto& clip = NarratorAudio->playedClip();
  return clip && SSoundManager::GetInstance().channelOf(*clip);
}

FrameRoutine FrameDefinition::OfferChoices() {
  // After the line (or a word of it tapped), never over it.
  while (narrationSounding()) co_await waitSeconds(0.1);
  std::vector<Ref<SelectionClickedQuad>> offered;
  for (SelectionClickedQuad* c : choices()) offered.emplace_back(*c);
  for (const Ref<SelectionClickedQuad>& choice : offered) {
    co_await waitSeconds(kOfferGap);
    if (!choice) continue;
    const double length = choice->offer();
    co_await waitSeconds(length);
    if (choice) choice->endOffer();
  }
  offering_ = false;
  // The prompt waits for the offer, as it waits for the line.
  ResetInterfaceAudio();
}

void FrameDefinition::stopOffer() {
  if (!offering_) return;
  offering_ = false;
  stopRoutine(offerRoutine_);
  for (SelectionClickedQuad* c : choices()) c->endOffer();
}

void FrameDefinition::FramePressed() {
  if (!isActiveFrame) {
    GotoNext.invoke();
  } else if (movie_clip && !movie_clip->isPlaying()) {
    movie_clip->play();
    setReplayShown(false);
    timedCall("ShowReplay", movie_clip->clipLength());
    if (voiceActive()) playNarration();
    ResetInterfaceAudio();
  } else {
    CurrentPressed.invoke();
  }
}

void FrameDefinition::playNarration() {
  // One narrator at a time: a replay starts the line again, never over itself.
  NarratorAudio->Stop();
  NarratorAudio->Play();
  if (readAlongOn()) {
    readAlong_.follow(subtitleLabel(), NarratorAudio->playedClip());
  } else {
    readAlong_.stop();
  }
}

// The words of the line a tap can hit, for a front end that finds the one
// under the pointer; none with read-along off or without timings.
void FrameDefinition::offerWords(TextLabel& label) {
  std::shared_ptr<const AudioClip> clip = readAlongOn() ? narrationClip() : nullptr;
  auto timings = clip ? WordTimings::of(*clip) : nullptr;
  std::vector<TextLabel::TextRange> words;
  if (timings && timings->text == label.text()) {
    for (const WordTiming& w : timings->words) words.push_back({w.offset, w.length});
  }
  label.setWords(std::move(words));
}

TextLabel* FrameDefinition::subtitleLabel() const {
  return SubtitleString ? SubtitleString->TextToWrite.get() : nullptr;
}

std::shared_ptr<const AudioClip> FrameDefinition::narrationClip() const {
  if (const auto& played = NarratorAudio->playedClip()) return played;
  const UITrSound& n = *NarratorAudio;
  if (!n.soundData || n.soundId.empty()) return nullptr;
  return n.soundData->getAudioClip(n.soundId.front());
}

// The word follows the clip's own position, read every rendered frame: a
// paused clip holds its word, a clip that ended leaves the subtitle unlit.
void FrameDefinition::onFrame() {
  const AudioClip* clip = readAlong_.clip();
  if (!clip) return;
  AudioChannel* channel = SSoundManager::GetInstance().channelOf(*clip);
  readAlong_.update(channel ? channel->time() : std::nullopt);
}

bool FrameDefinition::narrationDone() const {
  if (!isActiveFrame || _isLerping || offering_) return false;
  return !narrationSounding();
}

void FrameDefinition::WordTapped(int32_t index) {
  if (!isActiveFrame || !readAlongOn()) return;
  TextLabel* label = subtitleLabel();
  std::shared_ptr<const AudioClip> clip = narrationClip();
  if (!label || !clip) return;
  auto timings = WordTimings::of(*clip);
  if (!timings || timings->text != label->text() || index < 0 ||
      static_cast<size_t>(index) >= timings->words.size()) {
    runtime().log().info(
        fmt::format("FrameDefinition {}: WordTapped: no word {} to say", node().path(), index));
    return;
  }
  // One voice at a time: the narration gives way to the word.
  NarratorAudio->Stop();
  const WordTiming& w = timings->words[static_cast<size_t>(index)];
  SSoundManager::GetInstance().playSoundFXSegment(clip, w.start, w.end);
  readAlong_.follow(label, clip);
}

void FrameDefinition::ShowReplay() {
  // Not over the picture while it is read: the arrow waits for the end of
  // the narration.
  if (isActiveFrame && NarratorAudio) {
    if (const auto& clip = NarratorAudio->playedClip()) {
      if (AudioChannel* channel = SSoundManager::GetInstance().channelOf(*clip)) {
        const double left = clip->length() - channel->time().value_or(0);
        timedCall("ShowReplay", std::max(left, 0.1));
        return;
      }
    }
  }
  Replay->setOverrideSprite(ReplaySprite);
  setReplayShown(true);
}

}  // namespace nuko
