#pragma once

// A story scene written into a throw-away content folder and run through the
// real runtime on the virtual clock, with small probe components.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "story/MovieCameraAnimation.h"
#include "support/TestContent.h"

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
inline const bool kFrameEarRegistered = registerKind<FrameEar>();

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
inline const bool kGlideProbeRegistered = registerKind<GlideProbe>();

// One scene (build index 0) in its own content folder and runtime.
class StoryStage {
 public:
  StoryStage() { heard().clear(); }
  TempDir content;
  std::unique_ptr<Runtime> rt;

  // Writes the scene and opens it; false (with the log holding the error)
  // when it does not load.
  bool load(const json& nodes) {
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/story.json"}}}});
    content.writeJson("scenes/story.json", {{"scene", "Story"}, {"nodes", nodes}});
    if (!rt) {
      rt = std::make_unique<Runtime>(RuntimeOptions{content.path()});
      rt->clock().setTargetFrameRate(25);
      rt->trace().setRecording(true);
    }
    return rt->openScene(0);
  }
  Runtime& runtime() { return *rt; }
  SceneNode& node(const std::string& path) {
    SceneNode* n = rt->find(path);
    if (!n) throw std::runtime_error("no node " + path);
    return *n;
  }
  template <class T>
  T& get(const std::string& path) {
    T* c = node(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  // Plays an input script from now on (times are app time since the start).
  void play(const std::string& script) {
    std::string error;
    auto parsed = InputScript::parse(script, "test.input", error);
    if (!parsed) throw std::runtime_error(error);
    rt->system<InputSystem>().play(std::move(*parsed));
  }
  MovieCameraAnimation& camera() { return *rt->findFirst<MovieCameraAnimation>(); }
  Vec2 stripAt() { return camera().node().getComponent<UiRect>()->anchoredPosition(); }
};

inline std::string logText(Runtime& rt) {
  std::string out;
  for (const auto& e : rt.log().entries()) out += e.text + "\n";
  return out;
}

// The strip node with its camera, and children given.
inline json stripNode(json children = json::array(), float lerp = 1) {
  return {
      {"name", "Strip"},
      {"components",
       {{{"kind", "UiRect"}}, {{"kind", "MovieCameraAnimation"}, {"timeTakenDuringLerp", lerp}}}},
      {"children", std::move(children)}};
}

}  // namespace nuko::test
