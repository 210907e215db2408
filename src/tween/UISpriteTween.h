#pragma once

#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/UiRect.h"
#include "tween/UITween.h"

namespace nuko {

// Plays `ImageSpriteList` on the node's image like a flip-book: a linear
// tween between the whole numbers 0 and the last index (back for the
// backward run) picks the sprite shown. With an empty list a run still raises
// its events and shows nothing new.
class UISpriteTween : public ComponentOf<UISpriteTween, UITween> {
 public:
  static constexpr TweenCallbackNames kForward{"UISpriteTween_onstarttween",
                                               "UISpriteTween_onupdatetween",
                                               "UISpriteTween_oncompletedtween"};
  static constexpr TweenCallbackNames kBackward{"UISpriteTween_onstartreversetween",
                                                "UISpriteTween_onupdatetween",
                                                "UISpriteTween_oncompletedreversetween"};

  std::vector<ImageView::SpriteRef> ImageSpriteList;
  SceneEvent<> OnStartReverse;
  SceneEvent<> OnCompletedReverse;

  static void describe(ClassBuilder<UISpriteTween>& b);

  void PlayTween() { playGuarded(false); }
  void ReverseTween() { reverseGuarded(false); }
  void ToggleTween();

  void onFirstFrame() override;
  // No onActivated: clearing the flags here re-arms the automatic run.
  void onDeactivated() override;
  void onAuthoringReset() override;

  void onStartTween() { OnStart.invoke(); }
  void onStartReverseTween() { OnStartReverse.invoke(); }
  void onUpdateTween(int32_t position) { show(position); }
  void onCompletedTween() { OnCompleted.invoke(); }
  void onCompletedReverseTween() { OnCompletedReverse.invoke(); }

 protected:
  void autoRun() override { PlayTween(); }
  void requestForward() override { request(0, lastIndex(), "linear", kForward); }
  void requestBackward() override { request(lastIndex(), 0, "linear", kBackward); }

 private:
  int32_t lastIndex() const;
  // Shows sprite `index`; indices outside the list change nothing.
  void show(int32_t index);

  ImageView* image = nullptr;
};

}  // namespace nuko
