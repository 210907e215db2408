/*
 * Launches the automatic run once per arming and drops a request that repeats the last direction,
 * unless forced.
 */
#include "tween/UITween.h"

namespace nuko {

void UITween::onFrame() {
  if (!AutoStart || AutoLaunched) return;
  AutoLaunched = true;
  autoRun();
}

void UITween::playGuarded(bool force) {
  if (Played && !force) return;
  requestForward();
  Played = true;
}

void UITween::reverseGuarded(bool force) {
  if (!Played && !force) return;
  requestBackward();
  Played = false;
}

}  // namespace nuko
