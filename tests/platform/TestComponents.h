/*
 * Gives tests two component kinds. A Recorder writes its lifecycle callbacks and bound method
 * calls as "tag:what" lines in one journal shared by the whole process, so a test can check both
 * what ran and in which order. Run registerTestComponents() before opening a scene that names the
 * kinds, and clear the journal before counting its lines.
 */
#pragma once

// Small components that record what the runtime does to them.

#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneEvent.h"

namespace nuko::test {

// The list outlives a test and its Runtime, so lines from an earlier test stay until someone
// clears them.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public ComponentOf<Recorder> {
 public:
  std::string tag = "?";
  int hits = 0;
  float lastFloat = 0;
  std::string lastText;
  Ref<SceneNode> buddy;
  SceneEvent<> pressed;
  SceneEvent<int32_t> counted;

  static void describe(ClassBuilder<Recorder>& b) {
    b.kind("Recorder");
    b.field("tag", &Recorder::tag);
    b.field("buddy", &Recorder::buddy);
    b.field("pressed", &Recorder::pressed);
    b.field("counted", &Recorder::counted);
    b.method<&Recorder::Hit>("Hit");
    b.method<&Recorder::SetFloat>("SetFloat");
    b.method<&Recorder::SetText>("SetText");
    b.method<&Recorder::Count>("Count");
  }

  void Hit() {
    ++hits;
    note("Hit");
  }
  void SetFloat(float v) {
    lastFloat = v;
    note("SetFloat");
  }
  void SetText(std::string s) {
    lastText = std::move(s);
    note("SetText");
  }
  // Adds n to the counter that Hit() raises by one: Hit() and then Count(10) leave hits at 11.
  void Count(int32_t n) {
    hits += n;
    note("Count");
  }

  void onCreated() override { note("created"); }
  void onActivated() override { note("activated"); }
  void onDeactivated() override { note("deactivated"); }
  void onFirstFrame() override { note("first"); }
  void onFrame() override { note("frame"); }
  void onFixedStep() override { note("fixed"); }

  void note(const std::string& what) { journal().push_back(tag + ":" + what); }
};

// Needs a Recorder on its node; has a required reference.
class Needy : public ComponentOf<Needy> {
 public:
  Ref<Recorder> partner;
  static void describe(ClassBuilder<Needy>& b) {
    b.kind("Needy");
    b.needs<Recorder>();
    b.field("partner", &Needy::partner).required();
  }
};

// For a fixture whose scenes name the kinds above: registers them by name.
inline void registerTestComponents() {
  registerKind<Recorder>();
  registerKind<Needy>();
}

}  // namespace nuko::test
