#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneEvent.h"
#include "tween/EaseType.h"
#include "tween/LoopType.h"
#include "tween/ValueTweenRequest.h"

namespace nuko {

// What the three axis tweens share: one float tween per enabled axis, each
// with its own timing and events, each writing only its own coordinate of
// the property. The other two come from the triple this component last
// wrote, unless something else has moved the node since, in which case they
// are read anew, so the axes (and anything else moving the node) combine.
// Keeping the triple matters where reading back is not the identity (Euler
// angles past 90 degrees come back as another triple for the same turn). Not a kind of its own;
// each member names the property and its class-prefixed callbacks.
class AxisTween : public Component {
 public:
  bool AutoStart = false;
  Vec3 From;
  Vec3 To;
  bool IgnoreTimeScale = false;

  bool UseXAxis = true;
  float XDelay = 0;
  float XDuration = 0;
  EaseType XEase = EaseType::Linear;
  LoopType XLoop = LoopType::None;
  SceneEvent<> OnStartXAxis;
  SceneEvent<> OnCompletedXAxis;

  bool UseYAxis = true;
  float YDelay = 0;
  float YDuration = 0;
  EaseType YEase = EaseType::Linear;
  LoopType YLoop = LoopType::None;
  SceneEvent<> OnStartYAxis;
  SceneEvent<> OnCompletedYAxis;

  bool UseZAxis = true;
  float ZDelay = 0;
  float ZDuration = 0;
  EaseType ZEase = EaseType::Linear;
  LoopType ZLoop = LoopType::None;
  SceneEvent<> OnStartZAxis;
  SceneEvent<> OnCompletedZAxis;

  void PlayTween() { run(false); }
  void ReverseTween() { run(true); }

  void onFirstFrame() override { write(From); }
  void onFrame() override;

  // The callbacks; each member registers them under its own names.
  void onStartXTween() { OnStartXAxis.invoke(); }
  void onUpdateXTween(float v) { setAxis(0, v); }
  void onCompletedXTween() { OnCompletedXAxis.invoke(); }
  void onStartYTween() { OnStartYAxis.invoke(); }
  void onUpdateYTween(float v) { setAxis(1, v); }
  void onCompletedYTween() { OnCompletedYAxis.invoke(); }
  void onStartZTween() { OnStartZAxis.invoke(); }
  void onUpdateZTween(float v) { setAxis(2, v); }
  void onCompletedZTween() { OnCompletedZAxis.invoke(); }

  bool autoLaunched() const { return AutoLaunched; }

 protected:
  using AxisCallbacks = std::array<TweenCallbackNames, 3>;

  template <class T>
  static void describeShared(ClassBuilder<T>& b, const AxisCallbacks& names) {
    b.field("AutoStart", &T::AutoStart);
    b.field("From", &T::From);
    b.field("To", &T::To);
    b.field("IgnoreTimeScale", &T::IgnoreTimeScale);
    b.field("UseXAxis", &T::UseXAxis).header("X Axis Values");
    b.field("XDelay", &T::XDelay);
    b.field("XDuration", &T::XDuration);
    b.field("XEase", &T::XEase);
    b.field("XLoop", &T::XLoop);
    b.field("OnStartXAxis", &T::OnStartXAxis);
    b.field("OnCompletedXAxis", &T::OnCompletedXAxis);
    b.field("UseYAxis", &T::UseYAxis).header("Y Axis Values");
    b.field("YDelay", &T::YDelay);
    b.field("YDuration", &T::YDuration);
    b.field("YEase", &T::YEase);
    b.field("YLoop", &T::YLoop);
    b.field("OnStartYAxis", &T::OnStartYAxis);
    b.field("OnCompletedYAxis", &T::OnCompletedYAxis);
    b.field("UseZAxis", &T::UseZAxis).header("Z Axis Values");
    b.field("ZDelay", &T::ZDelay);
    b.field("ZDuration", &T::ZDuration);
    b.field("ZEase", &T::ZEase);
    b.field("ZLoop", &T::ZLoop);
    b.field("OnStartZAxis", &T::OnStartZAxis);
    b.field("OnCompletedZAxis", &T::OnCompletedZAxis);
    b.template method<&T::PlayTween>("PlayTween");
    b.template method<&T::ReverseTween>("ReverseTween");
    b.template method<&T::onStartXTween>(names[0].start);
    b.template method<&T::onUpdateXTween>(names[0].update);
    b.template method<&T::onCompletedXTween>(names[0].complete);
    b.template method<&T::onStartYTween>(names[1].start);
    b.template method<&T::onUpdateYTween>(names[1].update);
    b.template method<&T::onCompletedYTween>(names[1].complete);
    b.template method<&T::onStartZTween>(names[2].start);
    b.template method<&T::onUpdateZTween>(names[2].update);
    b.template method<&T::onCompletedZTween>(names[2].complete);
  }

  virtual const AxisCallbacks& callbacks() const = 0;
  virtual Vec3 readProperty() const = 0;
  virtual void writeProperty(Vec3 value) = 0;

 private:
  // Starts the tween of every enabled axis, x then y then z, all at once.
  void run(bool backward);
  void setAxis(int axis, float value);
  void write(Vec3 value);

  bool AutoLaunched = false;
  // What this component last wrote, and what reading the property gave
  // right after; a different read means the node was moved by another hand.
  bool wrote_ = false;
  Vec3 written_;
  Vec3 readAfterWrite_;
};

}  // namespace nuko
