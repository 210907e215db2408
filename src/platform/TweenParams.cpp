/*
 * Stores each tween argument in the slot its key has in kTweenParamKeys; setting a key again
 * replaces its value.
 */
#include "platform/TweenParams.h"

#include "platform/SceneNode.h"

namespace nuko {

TweenParams& TweenParams::put(std::string_view key, TweenArg v) {
  for (size_t i = 0; i < kTweenParamKeys.size(); ++i) {
    if (kTweenParamKeys[i] == key) {
      args_[i] = std::move(v);
      return *this;
    }
  }
  // Only the name of an unmatched key is kept, not its value.
  unknown_.emplace_back(key);
  return *this;
}

TweenParams& TweenParams::set(std::string_view key, SceneNode& node) {
  return put(key, Ref<SceneNode>(node));
}

}  // namespace nuko
