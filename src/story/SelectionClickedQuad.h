#pragma once

#include "audio/UITrSound.h"
#include "localization/TrString.h"
#include "platform/core/FrameRoutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace nuko {

class FrameDefinition;

// A choice of a decision frame: a touch reads the choice out with its
// subtitle, waits until it has been heard (at least 5 seconds), then raises
// `clicked` so the story follows the choice. While a choice of the frame
// waits, touches of any choice of that frame are ignored, and so are the
// touches of a frame that is not the current one: its choices are out of
// sight (a GroupAlpha on the choice's node, when it has one, follows the
// frame) and out of reach. The chosen one stands out, a little larger, while
// it is read. Its frame may offer it first, before any touch: its label is
// heard and its picture stands out the same way, so that a child who cannot
// read knows which picture is which.
class SelectionClickedQuad : public ComponentOf<SelectionClickedQuad> {
 public:
  static constexpr double kMinimumWait = 5;

  SceneEvent<> pre_audio;
  SceneEvent<> clicked;

  static void describe(ClassBuilder<SelectionClickedQuad>& b);

  static constexpr float kChosenScale = 1.2f;

  void onFirstFrame() override;
  void onFrame() override;
  void onDeactivated() override;
  void MouseDown();

  // Whether it is reading its choice out, before `clicked`.
  bool isWaiting() const { return waiting_; }

  // Offered by its frame: says its label (with the voice on) and stands out
  // while it is heard. The seconds it lasts: 0 with nothing to say.
  double offer();
  // The offer is over, or cut short (a touch, the story moving on).
  void endOffer();
  bool isOffered() const { return offered_; }

 private:
  FrameRoutine PlayAndFollow();
  bool frameChoiceWaits() const;
  // The frame the choice belongs to: the nearest above it, if any.
  const FrameDefinition* frame() const;
  void setChosen(bool chosen);

  // Those of the same node; either may be missing.
  Ref<UITrSound> NarratorVoice;
  Ref<TrString> Subtitle;
  bool waiting_ = false;
  bool offered_ = false;
};

}  // namespace nuko
