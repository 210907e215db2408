/*
 * Words the caller for error messages; just a cue gives its time, with 2.0 printed as "2".
 */
#include "platform/scene/CallOrigin.h"

#include <fmt/format.h>

namespace nuko {

std::string CallOrigin::describe() const {
  if (kind == Kind::AnimationCue)
    return fmt::format("the animation cue of state \"{}\" at {:g} s", where, time);
  return fmt::format("the scene event at {}", where);
}

}  // namespace nuko
