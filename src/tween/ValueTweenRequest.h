#pragma once

#include <string_view>

#include "platform/scene/Runtime.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/TweenEngine.h"
#include "tween/TweenNames.h"
#include "tween/TweenRequest.h"

namespace nuko {

// The three callback operations of one direction of a value tween. They are
// the contract with the engine, which finds them on the node by these names.
struct TweenCallbackNames {
  std::string_view start;
  std::string_view update;
  std::string_view complete;
};

// Timing and shape of one value tween, as a component authors them.
struct TweenTiming {
  float delay = 0;
  float duration = 0;
  std::string_view ease = "linear";
  std::string_view loop = "none";
  bool ignoreTimeScale = false;
};

// Builds the request every value-tween component hands over: both ends, the
// timing, and all three callbacks on the component's own node.
template <class V>
TweenRequest valueTweenRequest(SceneNode& node, V from, V to, const TweenTiming& timing,
                               const TweenCallbackNames& names) {
  TweenRequest r;
  r.set(TweenNames::from, from).set(TweenNames::to, to);
  r.set(TweenNames::delay, timing.delay).set(TweenNames::time, timing.duration);
  r.set(TweenNames::easeType, timing.ease).set(TweenNames::loopType, timing.loop);
  r.set(TweenNames::onStart, names.start).set(TweenNames::onStartTarget, node);
  r.set(TweenNames::onUpdate, names.update).set(TweenNames::onUpdateTarget, node);
  r.set(TweenNames::onComplete, names.complete).set(TweenNames::onCompleteTarget, node);
  r.set(TweenNames::ignoreTimescale, timing.ignoreTimeScale);
  return r;
}

inline TweenEngine& tweenEngineOf(SceneNode& node) {
  Runtime* rt = node.runtime();
  return (rt ? *rt : Runtime::current()).system<TweenEngine>();
}

template <class V>
void startValueTween(SceneNode& node, V from, V to, const TweenTiming& timing,
                     const TweenCallbackNames& names) {
  tweenEngineOf(node).startValueTween(node, valueTweenRequest(node, from, to, timing, names));
}

}  // namespace nuko
