#pragma once

#include "audio/UITrSound.h"
#include "platform/scene/Component.h"
#include "platform/ui/GroupAlpha.h"

namespace nuko {

// Night on the main screen once the evening is over (Bedtime): a "good
// night" line in the child's language, then sound and light fade out
// together (effects and music to 0, a full-screen dark group to full), and
// Nuko sleeps; no story opens until the app is opened again. The trace has
// "bedtime" records: the fade's start, each second of it with the volume and
// the dimming, and "asleep" at its end.
class BedtimeNight : public ComponentOf<BedtimeNight> {
 public:
  static constexpr float kFadeSeconds = 30;

  Ref<GroupAlpha> Dim;       // the full-screen group that darkens the screen
  Ref<UITrSound> GoodNight;  // the "good night" line

  static void describe(ClassBuilder<BedtimeNight>& b);

  void onFirstFrame() override;
  void onFrame() override;

  bool fading() const { return fading_; }

 private:
  void startFade();
  void apply(float t);

  bool fading_ = false;
  double fadeStart_ = 0;
  int32_t lastSecond_ = -1;
};

}  // namespace nuko
