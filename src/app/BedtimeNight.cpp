#include "app/BedtimeNight.h"

#include <algorithm>
#include <cmath>

#include "app/Bedtime.h"
#include "app/SGamePackageSave.h"
#include "audio/SSoundManager.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

void BedtimeNight::describe(ClassBuilder<BedtimeNight>& b) {
  b.kind("BedtimeNight");
  b.field("Dim", &BedtimeNight::Dim).required();
  b.field("GoodNight", &BedtimeNight::GoodNight);
}

void BedtimeNight::onFirstFrame() {
  // Opened again after the night fell (it cannot be, as no story opens; but
  // a scene reload must not light the screen up again).
  if (Bedtime::GetInstance().asleep()) {
    apply(1);
  } else {
    Dim->setAlpha(0);
  }
}

void BedtimeNight::onFrame() {
  Bedtime& bedtime = Bedtime::GetInstance();
  double now = runtime().clock().unscaledTime();
  if (bedtime.asleep()) {
    return;
  }
  if (!fading_) {
    if (bedtime.over(now)) startFade();
    return;
  }
  float t = std::clamp(static_cast<float>((now - fadeStart_) / kFadeSeconds), 0.0f, 1.0f);
  apply(t);
  auto second = static_cast<int32_t>(std::floor((now - fadeStart_)));
  if (t >= 1) {
    bedtime.fallAsleep();
    SSoundManager& sound = SSoundManager::GetInstance();
    sound.stopAllSFX();
    sound.stopMusic();
    runtime().trace().emit("bedtime", {{"phase", "asleep"}, {"volume", 0.0}, {"dim", 1.0}});
  } else if (second != lastSecond_) {
    lastSecond_ = second;
    runtime().trace().emit("bedtime", {{"phase", "fade"}, {"volume", 1 - t}, {"dim", t}});
  }
}

void BedtimeNight::startFade() {
  fading_ = true;
  fadeStart_ = runtime().clock().unscaledTime();
  lastSecond_ = 0;
  Bedtime& bedtime = Bedtime::GetInstance();
  runtime().trace().emit("bedtime", {{"phase", "fade"},
                                     {"volume", 1.0},
                                     {"dim", 0.0},
                                     {"stories", bedtime.storiesFinished()},
                                     {"seconds", fadeStart_}});
  // The screen's own voices make way for the good night.
  SceneNode* root = &node();
  while (root->parent()) root = root->parent();
  for (UITrSound* voice : root->getComponentsInChildren<UITrSound>(true)) {
    if (voice != GoodNight.get()) voice->Stop();
  }
  // A voice line like the others: silent with the voice off.
  if (GoodNight && SGamePackageSave::GetInstance().m_VoiceActive) GoodNight->Play();
  apply(0);
}

void BedtimeNight::apply(float t) {
  Dim->setAlpha(t);
  SSoundManager& sound = SSoundManager::GetInstance();
  sound.setNightLevel(1 - t);
  sound.setVolumeFX(1 - t);
  sound.setVolumeMusic(1 - t);
}

}  // namespace nuko
