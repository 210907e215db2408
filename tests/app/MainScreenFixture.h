#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/SGamePackageSave.h"
#include "app/SSaveLoad.h"
#include "platform/ui/ImageView.h"
#include "support/World.h"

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

// The fixture content of tests/data/mainscreen: the main screen (1), a story
// (3) and the loading screen (5), on the virtual clock.
class MainScreenFixture : public WorldTest {
 protected:
  MainScreenFixture() {
    registerKind<SettingsProbeImage>();  // named by the main screen's scene
    start(NUKO_TEST_DATA "/mainscreen");
  }

  // Runs until the clock has passed `seconds` from now.
  void runFor(double seconds) { rt->runFor(seconds); }

  // Only the voice lines (the character's effects left out).
  std::vector<std::string> voicesStarted() {
    std::vector<std::string> out;
    for (auto& s : clipsStarted()) {
      if (s == "welcome" || s == "cta" || s == "dream") out.push_back(s);
    }
    return out;
  }
};

}  // namespace nuko::test
