#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/UITrSound.h"
#include "localization/TrString.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Math.h"
#include "platform/media/VideoPlayback.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Sprite.h"
#include "story/ReadAlong.h"
#include "story/SameNodePart.h"

namespace nuko {

// One frame of a story strip. It listens to the frame camera's frame-change
// event and decides by its number whether it is the current frame: the
// current frame grows to full size, shows its subtitle, plays its video and,
// once grown, its narration and repeating prompt; the frame that stops being
// current shrinks back and falls silent.
//
// While its narration plays, the current frame lights up on the subtitle the
// word being read (when read-along is on and the clip has word timings), and
// a tap on a word of the subtitle stops the narration and says just that
// word from the frame's clip.
//
// A decision frame, once it has said its line, offers its choices aloud: one
// after the other, each choice's label is heard while its picture stands out,
// so that a child who cannot read yet knows what each picture is before
// touching one. A touch, or the story moving on, cuts the offer short; its
// prompt comes after the offer.
class SelectionClickedQuad;

class FrameDefinition : public ComponentOf<FrameDefinition> {
 public:
  static constexpr float kFramePitch = 520;
  static constexpr float kFrameOffset = 310;
  static constexpr Vec3 kCurrentScale{1, 1, 1};
  static constexpr Vec3 kWaitingScale{0.5f, 0.5f, 1};
  // Seconds of quiet between the end of the narration and the prompt.
  static constexpr float kPromptAfterNarration = 1;
  // Seconds of quiet before each choice's label when the choices are offered.
  static constexpr double kOfferGap = 0.5;

  int32_t frameIndex = -1;
  bool IsDecisionFrame = false;
  Ref<SceneNode> VideoImage;       // optional
  Ref<ButtonControl> Interaction;  // optional
  SceneEvent<> GotoNext;
  // What a press on the frame does while it is current, on the frames that
  // end a story or a branch; a press on a waiting frame is always the way on.
  SceneEvent<> CurrentPressed;
  // The overlay button: a node with an ImageView (a reference to the view
  // makes the load check that it has one).
  Ref<ImageView> Replay;
  std::shared_ptr<const Sprite> ReplaySprite;
  std::shared_ptr<const Sprite> PlaySprite;
  Ref<UITrSound> NormalFrame;
  Ref<UITrSound> DecisionFrame;
  Ref<UITrSound> EndFrame;

  static void describe(ClassBuilder<FrameDefinition>& b);

  void onCreated() override;
  void onActivated() override;
  void onDeactivated() override;
  void onFixedStep() override;
  void onFrame() override;

  void CurrentFrameChanged(int32_t currentFrame);
  void FramePressed();
  void ShowReplay();
  // A choice of this frame was touched: its narration and prompts stop.
  void ChoiceTaken();
  // A tap on word `index` of the subtitle, numbered as its timings are.
  void WordTapped(int32_t index);

  // Whether this frame is the current one, and whether it changes size.
  bool isCurrent() const { return isActiveFrame; }
  bool isLerping() const { return _isLerping; }
  // The current frame has grown and its narration is not sounding (any
  // more, or at all with the voice off), nor are its choices being offered.
  bool narrationDone() const;
  // Its choices are being offered aloud.
  bool offeringChoices() const { return offering_; }
  const ReadAlong& readAlong() const { return readAlong_; }

 private:
  void SetFramePosition();
  void ResetInterfaceAudio();
  void startSizeChange(Vec3 to);
  // Plays the video and asks for ShowReplay once it has run its length.
  void playVideo();
  void setReplayShown(bool shown);
  void playNarration();
  // The choices on this frame's own node, in the order they stand.
  std::vector<SelectionClickedQuad*> choices() const;
  FrameRoutine OfferChoices();
  void stopOffer();
  bool narrationSounding() const;
  // The clip of the frame's line in the language in use, played or not.
  std::shared_ptr<const AudioClip> narrationClip() const;
  TextLabel* subtitleLabel() const;
  void offerWords(TextLabel& label);

  SameNodePart<TrString> SubtitleString{*this};
  SameNodePart<UITrSound> NarratorAudio{*this};
  Ref<VideoPlayback> movie_clip;
  bool isActiveFrame = false;
  // It has waited with its play cover since the story began (not just
  // created), so an activation puts the cover back.
  bool hasWaited_ = false;
  float timeTakenDuringLerp = 1;
  bool _isLerping = false;
  Vec3 _startScale;
  Vec3 _endScale;
  double _timeStartedLerping = 0;  // double: see MovieCameraAnimation
  ReadAlong readAlong_;
  bool offering_ = false;
  RoutineId offerRoutine_ = 0;
};

}  // namespace nuko
