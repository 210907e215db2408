#include "story/FrameDefinition.h"

#include "app/SGamePackageSave.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/UiRect.h"
#include "story/MovieCameraAnimation.h"
#include "story/StoryClock.h"

namespace nuko {

namespace {
const bool kRegistered = registerKind<FrameDefinition>();

bool voiceActive() {
  return SGamePackageSave::GetInstance().m_VoiceActive;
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
}

void FrameDefinition::onDeactivated() {
  MovieCameraAnimation::OnCurrentFrameChange.leave(
      currentFrameChangeDelegate::of<&FrameDefinition::CurrentFrameChanged>(*this));
  // Tested: at the end of a scene the other nodes may be gone before this one.
  for (UITrSound* voice :
       {NarratorAudio.get(), NormalFrame.get(), DecisionFrame.get(), EndFrame.get()}) {
    if (voice) voice->Stop();
  }
  setReplayShown(false);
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
  } else if (isActiveFrame) {
    startSizeChange(kWaitingScale);
    NarratorAudio->Stop();
    setReplayShown(false);
    if (movie_clip) {
      if (VideoImage) VideoImage->setActive(false);
      movie_clip->stop();
    }
  }
  isActiveFrame = current;
  if (!current) {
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
        if (voiceActive()) NarratorAudio->Play();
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
  if (voiceActive()) {
    if (IsDecisionFrame) {
      DecisionFrame->Restart();
    } else {
      NormalFrame->Restart();
    }
  }
}

void FrameDefinition::FramePressed() {
  if (!isActiveFrame) {
    GotoNext.invoke();
  } else if (movie_clip && !movie_clip->isPlaying()) {
    movie_clip->play();
    setReplayShown(false);
    timedCall("ShowReplay", movie_clip->clipLength());
    if (voiceActive()) NarratorAudio->Play();
    ResetInterfaceAudio();
  }
}

void FrameDefinition::ShowReplay() {
  Replay->setOverrideSprite(ReplaySprite);
  setReplayShown(true);
}

}  // namespace nuko
