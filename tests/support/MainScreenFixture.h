#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/SGamePackageSave.h"
#include "app/SSaveLoad.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ImageView.h"
#include "support/TestContent.h"

namespace nuko::test {

// An image that notes the settings file as it stands whenever its picture
// changes, so a test can tell what was saved before a language refresh.
class SettingsProbeImage : public ComponentOf<SettingsProbeImage, ImageView> {
 public:
  static void describe(ClassBuilder<SettingsProbeImage>& b) { b.kind("SettingsProbeImage"); }
  void markAllDirty() override {
    ImageView::markAllDirty();
    std::ifstream in(SSaveLoad::filePath(), std::ios::binary);
    filesSeen.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> filesSeen;
};
inline const bool kSettingsProbeImageRegistered = registerKind<SettingsProbeImage>();

// The fixture content of tests/data/mainscreen: the main screen (1), a story
// (3) and the loading screen (5), on the virtual clock.
class MainScreenFixture : public ::testing::Test {
 protected:
  MainScreenFixture() {
    RuntimeOptions o;
    o.contentDir = NUKO_TEST_DATA "/mainscreen";
    o.device.dataDir = data.path();
    rt = std::make_unique<Runtime>(o);
    rt->trace().setRecording(true);
  }

  SceneNode& node(const std::string& path) {
    SceneNode* n = rt->find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  template <class T>
  T& get(const std::string& path) {
    T* c = node(path).getComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  InputSystem& input() { return rt->system<InputSystem>(); }
  // Plays an input script from now, with times relative to now.
  void play(const std::string& script) {
    std::string error;
    auto parsed = InputScript::parse(script, "test", error);
    ASSERT_TRUE(parsed) << error;
    double now = rt->clock().unscaledTime();
    for (auto& a : parsed->actions) a.time += now;
    input().play(*parsed);
  }
  // Runs until the clock has passed `seconds` from now.
  void runFor(double seconds) { rt->runFor(seconds); }

  // Clip names of the sounds started, in order.
  std::vector<std::string> soundsStarted() {
    std::vector<std::string> out;
    for (auto& r : rt->trace().recordsOf("sound started")) out.push_back(r["clip"]);
    return out;
  }
  // Only the voice lines (the character's effects left out).
  std::vector<std::string> voicesStarted() {
    std::vector<std::string> out;
    for (auto& s : soundsStarted()) {
      if (s == "welcome" || s == "cta" || s == "dream") out.push_back(s);
    }
    return out;
  }
  size_t countSound(const std::string& clip) {
    size_t n = 0;
    for (auto& s : soundsStarted()) n += s == clip;
    return n;
  }
  std::vector<int> scenes() {
    std::vector<int> out;
    for (auto& r : rt->trace().recordsOf("scene")) out.push_back(r["index"].get<int>());
    return out;
  }

  TempDir data;
  std::unique_ptr<Runtime> rt;
};

}  // namespace nuko::test
