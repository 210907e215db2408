#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "audio/SoundsData.h"
#include "platform/scene/Component.h"

namespace nuko {

// Plays effects from a sound bank through the sound manager: on demand, or
// after a delay and then at an interval.
class UISound : public ComponentOf<UISound> {
 public:
  std::shared_ptr<const SoundsData> soundData;
  bool PlayOnStart = false;
  bool PlayOnDeactivate = false;
  bool PlayOnLoop = false;
  float Delay = 0;
  // Seconds between timed plays; +infinity, 0 (and less) give one play.
  float Repeat = std::numeric_limits<float>::infinity();
  std::vector<int32_t> soundIndex;

  static void describe(ClassBuilder<UISound>& b);

  void onFirstFrame() override;
  void onDeactivated() override;

  // Schedules `Play` after `Delay`, then every `Repeat`. Earlier schedules
  // go on: two calls give two series.
  void Restart();
  // A random entry of `soundIndex`.
  void Play();
  // Entry `index` of `soundIndex`; nothing outside the list.
  void Play(int32_t index);
  // Cancels the pending plays; a sound already playing goes on.
  void Stop();

 private:
  void playPosition(int32_t position);
};

// The interval a timed call is given for an authored `Repeat`: a positive
// finite value repeats, anything else (0, negative, +infinity) plays once.
double repeatInterval(float repeat);

}  // namespace nuko
