#include "app/MainNukoIdle.h"

#include <cmath>

#include "app/Bedtime.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

void MainNukoIdle::describe(ClassBuilder<MainNukoIdle>& b) {
  b.kind("MainNukoIdle");
  b.needs<AnimationController>();
  b.needs<UISound>();
  b.field("ActionBtn", &MainNukoIdle::ActionBtn).required();
  b.field("onLieDownEnd", &MainNukoIdle::onLieDownEnd);
  b.field("onWakeUpStart", &MainNukoIdle::onWakeUpStart);
  b.method<&MainNukoIdle::ToogleLie>("ToogleLie");
  b.method<&MainNukoIdle::LieDown>("LieDown");
  b.method<&MainNukoIdle::WakeUp>("WakeUp");
  b.method<&MainNukoIdle::LieDownEnd>("LieDownEnd");
  b.method<&MainNukoIdle::WakeUpStart>("WakeUpStart");
  b.method<&MainNukoIdle::YawnEnd>("YawnEnd");
  b.method<&MainNukoIdle::NodEnd>("NodEnd");
  b.method<&MainNukoIdle::EyeRubEnd>("EyeRubEnd");
  b.method<&MainNukoIdle::ChangeAnimation>("ChangeAnimation");
  b.method<&MainNukoIdle::Blink>("Blink");
  b.method<&MainNukoIdle::Yawn>("Yawn");
  b.method<&MainNukoIdle::Rub>("Rub");
}

void MainNukoIdle::onFirstFrame() {
  animator();
  sounds();
}

// Looked up on first use too: a tap can land in the frame the main screen
// opens, before this component's first frame.
AnimationController& MainNukoIdle::animator() {
  if (!_animator) _animator = node().getComponent<AnimationController>();
  return *_animator;
}

UISound& MainNukoIdle::sounds() {
  if (!_sounds) _sounds = node().getComponent<UISound>();
  return *_sounds;
}

void MainNukoIdle::onFrame() {
  // Tested every frame on its own; MainUI has its own rule for the same key.
  if (backKeyPressed() && IsLieDown) ToogleLie();
}

void MainNukoIdle::ToogleLie() {
  if (IsLieDown) {
    // Waking is always allowed, after bedtime too: it closes the dreams
    // panel, so that the back key can still end the app.
    WakeUp();
    playSound(kWakeSound);
  } else {
    // After bedtime Nuko stays asleep: no dreams panel opens.
    Bedtime& bedtime = Bedtime::GetInstance();
    if (bedtime.asleep() || bedtime.over(runtime().clock().unscaledTime())) return;
    LieDown();
  }
  IsLieDown = !IsLieDown;
}

void MainNukoIdle::LieDown() {
  ActionBtn->setInteractable(false);
  animator().play("LieDown");
}

void MainNukoIdle::LieDownEnd() {
  ActionBtn->setInteractable(true);
  onLieDownEnd.invoke();
}

void MainNukoIdle::WakeUp() {
  ActionBtn->setInteractable(false);
  animator().play("MainWakeUp");
}

void MainNukoIdle::WakeUpStart() {
  ActionBtn->setInteractable(true);
  onWakeUpStart.invoke();
}

void MainNukoIdle::YawnEnd() {
  timedCall("ChangeAnimation", kNextIdleDelay);
}
void MainNukoIdle::NodEnd() {
  timedCall("ChangeAnimation", kNextIdleDelay);
}
void MainNukoIdle::EyeRubEnd() {
  timedCall("ChangeAnimation", kNextIdleDelay);
}

void MainNukoIdle::ChangeAnimation() {
  // Both ends are included: 3 comes only from a draw of exactly 3.
  animator().setFloat("Idle", std::floor(runtime().random().range(0.0f, 3.0f)));
}

void MainNukoIdle::Blink() {
  playSound(kBlinkSound);
}
void MainNukoIdle::Yawn() {
  playSound(kYawnSound);
}
void MainNukoIdle::Rub() {
  playSound(kRubSound);
}

void MainNukoIdle::playSound(int32_t position) {
  sounds().Play(position);
}

}  // namespace nuko
