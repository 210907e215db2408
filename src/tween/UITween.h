#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneEvent.h"
#include "tween/EaseType.h"
#include "tween/LoopType.h"
#include "tween/ValueTweenRequest.h"

namespace nuko {

// The life cycle the UI tweens share: the settings every one of them has, the
// automatic forward run in the first frame after it is armed, and the
// `Played` guard that records the direction last requested (not what the
// widget shows: it changes when a run is requested, not when it completes).
// Not a kind of its own; each member describes the shared fields through
// describeShared and adds its ends, curve and reverse events.
class UITween : public Component {
 public:
  bool AutoStart = false;
  float Delay = 0;
  float Duration = 0;
  LoopType Loop = LoopType::None;
  bool IgnoreTimeScale = false;
  SceneEvent<> OnStart;
  SceneEvent<> OnCompleted;

  void onFrame() override;

  bool autoLaunched() const { return AutoLaunched; }
  bool played() const { return Played; }

 protected:
  template <class T>
  static void describeShared(ClassBuilder<T>& b) {
    b.field("AutoStart", &T::AutoStart);
    b.field("Delay", &T::Delay);
    b.field("Duration", &T::Duration);
    b.field("Loop", &T::Loop);
    b.field("IgnoreTimeScale", &T::IgnoreTimeScale);
    b.field("OnStart", &T::OnStart);
    b.field("OnCompleted", &T::OnCompleted);
  }

  // The automatic run of each member (its PlayTween, with force false).
  virtual void autoRun() = 0;
  // One run in each direction, unguarded.
  virtual void requestForward() = 0;
  virtual void requestBackward() = 0;

  // Forward unless the last request was forward; `force` runs regardless.
  void playGuarded(bool force);
  // Backward unless the last request was backward; `force` runs regardless.
  void reverseGuarded(bool force);
  void clearFlags() {
    AutoLaunched = false;
    Played = false;
  }

  template <class V>
  void request(V from, V to, EaseType ease, const TweenCallbackNames& names) {
    request(from, to, TweenNames::Ease(ease), names);
  }
  template <class V>
  void request(V from, V to, std::string_view ease, const TweenCallbackNames& names) {
    startValueTween(node(), from, to,
                    TweenTiming{Delay, Duration, ease, TweenNames::Loop(Loop), IgnoreTimeScale},
                    names);
  }

  bool AutoLaunched = false;
  // Unused by UIAlphaTween, which runs whichever way it is asked.
  bool Played = false;
};

}  // namespace nuko
