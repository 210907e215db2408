#pragma once

#include <string>
#include <string_view>

namespace nuko {

// What is calling operations by name right now: a scene event's binding or
// an animation cue. A call whose argument does not fit names it, so the
// author finds the binding or the cue to mend.
struct CallOrigin {
  enum class Kind { SceneEvent, AnimationCue };
  Kind kind = Kind::SceneEvent;
  // A binding's file and JSON path, or a cue's state name.
  std::string_view where;
  // A cue's time in its state, in seconds.
  double time = 0;

  // "the scene event at scenes/a.json/nodes/0/...", "the animation cue of
  // state \"Yawn\" at 2 s".
  std::string describe() const;
};

}  // namespace nuko
