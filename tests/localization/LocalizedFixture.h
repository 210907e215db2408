#pragma once

#include <gtest/gtest.h>

#include <string>

#include "localization/Translation.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/TextLabel.h"

namespace nuko::test {

// A runtime on the small translation table of tests/data/localized, with a
// language index chosen up front (2 English, 7 French, 9 German, ...).
class LocalizedTest : public ::testing::Test {
 protected:
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.contentDir = NUKO_TEST_DATA "/localized";
    return o;
  }
  void SetUp() override {
    rt.clock().setTargetFrameRate(25);
    setLanguage(2);
  }
  void setLanguage(int32_t index) { Translation::GetInstance().SelectedLanguage = index; }
  std::string textAt(const std::string& path) {
    SceneNode* n = rt.find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? n->getComponent<TextLabel>()->text() : "";
  }

  Runtime rt{options()};
};

}  // namespace nuko::test
