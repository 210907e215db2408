#pragma once

// A story scene written into a throw-away content folder and run through the
// real runtime on the virtual clock, with small probe components.

#include <nlohmann/json.hpp>
#include <source_location>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "story/MovieCameraAnimation.h"
#include "support/World.h"

namespace nuko::test {

using nlohmann::json;

// What the probes heard, in order.
inline std::vector<std::string>& heard() {
  static std::vector<std::string> h;
  return h;
}

// Listens to the frame-change event while active, like a frame does.
class FrameEar : public ComponentOf<FrameEar> {
 public:
  std::string tag = "ear";
  static void describe(ClassBuilder<FrameEar>& b) {
    b.kind("FrameEar");
    b.field("tag", &FrameEar::tag);
  }
  void Heard(int32_t frame) { heard().push_back(tag + ":" + std::to_string(frame)); }
  void Other(int32_t frame) { heard().push_back(tag + " other:" + std::to_string(frame)); }
  void onActivated() override { MovieCameraAnimation::OnCurrentFrameChange.join(self()); }
  void onDeactivated() override { MovieCameraAnimation::OnCurrentFrameChange.leave(self()); }
  currentFrameChangeDelegate self() {
    return currentFrameChangeDelegate::of<&FrameEar::Heard>(*this);
  }
};

// Records, at each fixed step, the time and the camera's state after the
// camera's own step (it sits on a node after the camera's).
class GlideProbe : public ComponentOf<GlideProbe> {
 public:
  struct Step {
    double time;
    bool lerping;
    Vec2 position;
  };
  std::vector<Step> steps;
  static void describe(ClassBuilder<GlideProbe>& b) { b.kind("GlideProbe"); }
  void onFixedStep() override {
    auto* cam = runtime().findFirst<MovieCameraAnimation>();
    steps.push_back({runtime().clock().time(), cam->isLerping(),
                     cam->node().getComponent<UiRect>()->anchoredPosition()});
  }
};

// A counter that scene events can call.
class PressTally : public ComponentOf<PressTally> {
 public:
  int hits = 0;
  static void describe(ClassBuilder<PressTally>& b) {
    b.kind("StoryTestPressTally");
    b.method<&PressTally::Hit>("Hit");
  }
  void Hit() { ++hits; }
};

// One scene (build index 0) in its own content folder and runtime.
class StoryStage : public World {
 public:
  StoryStage() {
    heard().clear();
    // The probes the stage's scenes may name.
    registerKind<FrameEar>();
    registerKind<GlideProbe>();
    registerKind<PressTally>();
  }

  // Writes the scene and opens it; false (with the log holding the error)
  // when it does not load.
  bool load(const json& nodes) {
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/story.json"}}}});
    content.writeJson("scenes/story.json", {{"scene", "Story"}, {"nodes", nodes}});
    if (!rt) start().clock().setTargetFrameRate(25);
    return rt->openScene(0);
  }
  Runtime& runtime() { return *rt; }
  // Plays an input script whose times are app time since the start.
  void playFromStart(const std::string& script,
                     std::source_location at = std::source_location::current()) {
    std::string error;
    auto parsed = InputScript::parse(script, "test.input", error);
    if (!parsed) stopTest(error, at);
    rt->system<InputSystem>().play(std::move(*parsed));
  }
  MovieCameraAnimation& camera() { return *rt->findFirst<MovieCameraAnimation>(); }
  Vec2 stripAt() { return camera().node().getComponent<UiRect>()->anchoredPosition(); }
};

// The strip node with its camera, and children given.
inline json stripNode(json children = json::array(), float lerp = 1) {
  return {
      {"name", "Strip"},
      {"components",
       {{{"kind", "UiRect"}}, {{"kind", "MovieCameraAnimation"}, {"timeTakenDuringLerp", lerp}}}},
      {"children", std::move(children)}};
}

}  // namespace nuko::test
