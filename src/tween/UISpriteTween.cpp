/*
 * Registers the flip-book tween with the scene and turns tween positions into sprites. A requested
 * run passes the base's guard and goes to the engine, which calls back by registered name; each
 * update ends in show, the one place here that sets a sprite.
 */
#include "tween/UISpriteTween.h"

#include <algorithm>

#include "platform/scene/SceneNode.h"

namespace nuko {


void UISpriteTween::describe(ClassBuilder<UISpriteTween>& b) {
  b.kind("UISpriteTween");
  b.needs<UiRect>();
  b.needs<ImageView>();
  describeShared(b);
  b.field("ImageSpriteList", &UISpriteTween::ImageSpriteList);
  b.field("OnStartReverse", &UISpriteTween::OnStartReverse);
  b.field("OnCompletedReverse", &UISpriteTween::OnCompletedReverse);
  b.method<&UISpriteTween::PlayTween>("PlayTween");
  b.method<&UISpriteTween::ReverseTween>("ReverseTween");
  b.method<&UISpriteTween::ToggleTween>("ToggleTween");
  b.method<&UISpriteTween::onStartTween>(kForward.start);
  // The backward run names this same update callback, so one entry serves both directions.
  b.method<&UISpriteTween::onUpdateTween>(kForward.update);
  b.method<&UISpriteTween::onCompletedTween>(kForward.complete);
  b.method<&UISpriteTween::onStartReverseTween>(kBackward.start);
  b.method<&UISpriteTween::onCompletedReverseTween>(kBackward.complete);
}

void UISpriteTween::ToggleTween() {
  if (Played) {
    ReverseTween();
  } else {
    PlayTween();
  }
}

// An empty list gives 0 rather than -1, so its run goes from 0 to 0; five sprites give 4.
int32_t UISpriteTween::lastIndex() const {
  return std::max<int32_t>(0, static_cast<int32_t>(ImageSpriteList.size()) - 1);
}

void UISpriteTween::show(int32_t index) {
  if (!image || index < 0 || static_cast<size_t>(index) >= ImageSpriteList.size()) return;
  image->setSprite(ImageSpriteList[static_cast<size_t>(index)]);
}

void UISpriteTween::onFirstFrame() {
  image = node().getComponent<ImageView>();
  show(0);
}

void UISpriteTween::onDeactivated() {
  clearFlags();
  show(0);
}

void UISpriteTween::onAuthoringReset() {
  if (ImageSpriteList.empty()) return;
  image = node().getComponent<ImageView>();
  show(0);
}

}  // namespace nuko
