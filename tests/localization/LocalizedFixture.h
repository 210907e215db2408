#pragma once

#include <gtest/gtest.h>

#include <string>

#include "localization/Translation.h"
#include "platform/ui/TextLabel.h"
#include "support/World.h"

namespace nuko::test {

// A runtime on the small translation table of tests/data/localized, with a
// language index chosen up front (2 English, 7 French, 9 German, ...).
class LocalizedTest : public WorldTest {
 protected:
  LocalizedTest() { start(NUKO_TEST_DATA "/localized"); }
  void SetUp() override {
    rt->clock().setTargetFrameRate(25);
    setLanguage(2);
  }
  void setLanguage(int32_t index) { Translation::GetInstance().SelectedLanguage = index; }
  std::string textAt(const std::string& path) { return get<TextLabel>(path).text(); }
};

}  // namespace nuko::test
