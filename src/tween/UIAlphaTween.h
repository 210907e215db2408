#pragma once

#include "platform/ui/GroupAlpha.h"
#include "tween/UITween.h"

namespace nuko {

// Fades the node's GroupAlpha from `From` to `To`, or back. It keeps no
// direction: every PlayTween runs forward, every ReverseTween backward, and
// both raise OnStart and OnCompleted (the backward run uses the forward names).
class UIAlphaTween : public ComponentOf<UIAlphaTween, UITween> {
 public:
  static constexpr TweenCallbackNames kCallbacks{
      "UIAlphaTween_onstarttween", "UIAlphaTween_onupdatetween", "UIAlphaTween_oncompletedtween"};

  float From = 0;
  float To = 0;
  EaseType Ease = EaseType::Linear;

  static void describe(ClassBuilder<UIAlphaTween>& b);

  void PlayTween();
  void ReverseTween();
  void SetFrom();
  void SetTo();
  // Ends every tween on the node and re-arms the automatic run.
  void Stop();

  void onFirstFrame() override;
  void onActivated() override;
  void onAuthoringReset() override;

  void onStartTween();
  void onUpdateTween(float value);
  void onCompletedTween();

 protected:
  void autoRun() override { PlayTween(); }
  void requestForward() override { request(From, To, Ease, kCallbacks); }
  void requestBackward() override { request(To, From, Ease, kCallbacks); }

 private:
  // Looked up once; the group alpha is required on the node.
  GroupAlpha& group();
  GroupAlpha* group_ = nullptr;
};

}  // namespace nuko
