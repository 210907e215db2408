#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneEvent.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiRect.h"

namespace nuko {

// The settings of one shake: no curve and no loop mode.
struct ShakeSettings {
  bool isActive = false;
  Vec3 Ammount;
  float Delay = 0;
  float Duration = 0;
  bool IgnoreTimeScale = false;
  SceneEvent<> OnStart;
  SceneEvent<> OnCompleted;

  template <class R>
  static void describeFields(RecordBuilder<R>& b) {
    b.field("isActive", &R::isActive);
    b.field("Ammount", &R::Ammount);
    b.field("Delay", &R::Delay);
    b.field("Duration", &R::Duration);
    b.field("IgnoreTimeScale", &R::IgnoreTimeScale);
    b.field("OnStart", &R::OnStart);
    b.field("OnCompleted", &R::OnCompleted);
  }
};

// Shakes the node's position, rotation and scale, each with its own amount,
// timing and events. The shake callbacks carry no class name, so two shake
// components on one node each hear the other's starts and completions.
class UIShakeTween : public ComponentOf<UIShakeTween> {
 public:
  struct positionTween : ShakeSettings {
    static void describe(RecordBuilder<positionTween>& b) { describeFields(b); }
  };
  struct rotationTween : ShakeSettings {
    static void describe(RecordBuilder<rotationTween>& b) { describeFields(b); }
  };
  struct scaleTween : ShakeSettings {
    static void describe(RecordBuilder<scaleTween>& b) { describeFields(b); }
  };

  bool AutoStart = false;
  positionTween position;
  rotationTween rotation;
  scaleTween scale;

  static void describe(ClassBuilder<UIShakeTween>& b);

  // Starts every active shake, position then rotation then scale.
  void PlayTween();

  // No onActivated: the automatic shake happens once in a component's life.
  void onFrame() override;

  void onStartPositionTween() { position.OnStart.invoke(); }
  void onCompletePositionTween() { position.OnCompleted.invoke(); }
  void onStartRotationTween() { rotation.OnStart.invoke(); }
  void onCompleteRotationTween() { rotation.OnCompleted.invoke(); }
  void onStartScaleTween() { scale.OnStart.invoke(); }
  void onCompleteScaleTween() { scale.OnCompleted.invoke(); }

  bool autoLaunched() const { return AutoLaunched; }

 private:
  void shake(ShakeKind kind, const ShakeSettings& s, const char* onStart, const char* onComplete);

  bool AutoLaunched = false;
};

}  // namespace nuko
