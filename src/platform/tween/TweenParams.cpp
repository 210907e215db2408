/*
 * Stores each value in the slot of its key's position in kTweenParamKeys, the order TweenParam
 * must share.
 */
#include "platform/tween/TweenParams.h"

#include <charconv>

#include "platform/core/CharConv.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

TweenParams& TweenParams::put(std::string_view key, TweenArg v) {
  for (size_t i = 0; i < kTweenParamKeys.size(); ++i) {
    if (kTweenParamKeys[i] == key) {
      // A key set twice keeps the last value.
      args_[i] = std::move(v);
      return *this;
    }
  }
  // Only the key is kept, once per call.
  unknown_.emplace_back(key);
  return *this;
}

TweenParams& TweenParams::set(std::string_view key, float v) {
  char text[32];
  auto written = toChars(text, text + sizeof text, v);
  // Stays the plainly widened float if no text could be written.
  double exact = v;
  if (written.ec == std::errc()) fromChars(text, written.ptr, exact);
  return put(key, exact);
}

TweenParams& TweenParams::set(std::string_view key, SceneNode& node) {
  return put(key, Ref<SceneNode>(node));
}

}  // namespace nuko
