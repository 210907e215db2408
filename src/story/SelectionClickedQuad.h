#pragma once

#include "audio/UITrSound.h"
#include "localization/TrString.h"
#include "platform/core/FrameRoutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace nuko {

// A choice of a decision frame: a touch reads the choice out with its
// subtitle, waits until it has been heard (at least 5 seconds), then raises
// `clicked` so the story follows the choice. While a choice of the frame
// waits, touches of any choice of that frame are ignored.
class SelectionClickedQuad : public ComponentOf<SelectionClickedQuad> {
 public:
  static constexpr double kMinimumWait = 5;

  SceneEvent<> pre_audio;
  SceneEvent<> clicked;

  static void describe(ClassBuilder<SelectionClickedQuad>& b);

  void onFirstFrame() override;
  void onDeactivated() override;
  void MouseDown();

  // Whether it is reading its choice out, before `clicked`.
  bool isWaiting() const { return waiting_; }

 private:
  FrameRoutine PlayAndFollow();
  bool frameChoiceWaits() const;

  // Those of the same node; either may be missing.
  Ref<UITrSound> NarratorVoice;
  Ref<TrString> Subtitle;
  bool waiting_ = false;
};

}  // namespace nuko
