// The random child of `nuko play --monkey` on the demo content: hours of
// app time over a few seeds with every rule holding, and a planted fault
// found and reproduced by the input script it prints.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "host/children/MonkeyChild.h"
#include "platform/core/AddressSanitizer.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

std::function<std::unique_ptr<Runtime>()> launcher(const std::filesystem::path& content,
                                                   const std::filesystem::path& data,
                                                   uint64_t seed) {
  return [=]() {
    RuntimeOptions o;
    o.contentDir = content;
    o.device.dataDir = data;
    o.seed = seed;
    return std::make_unique<Runtime>(o);
  };
}

class MonkeyHoursTest : public ::testing::TestWithParam<uint64_t> {};

// Four seeds of an hour each: four hours of app time.
TEST_P(MonkeyHoursTest, AnHourOfRandomHandsBreaksNoRule) {
  TempDir data;
  MonkeyOptions o;
  o.seed = GetParam();
  o.seconds = 3600;
  o.checkMemory = !kAddressSanitizer;  // freed memory waits in the sanitizer's quarantine
  MonkeyResult r = runMonkey(launcher(NUKO_CONTENT_DIR, data.path(), o.seed), o);
  EXPECT_TRUE(r.ok) << r.failure << "\n" << r.script;
  EXPECT_GE(r.seconds, o.seconds);
  EXPECT_GT(r.actions, 300u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyHoursTest, ::testing::Values(1, 2, 3, 4));

TEST(MonkeyTest, APlantedFaultIsReportedWithAScriptThatReproducesIt) {
  // The third story button asks for a scene that does not exist: an error in
  // the log once the child finds it.
  TempDir content, data;
  mirrorContent(NUKO_CONTENT_DIR, content.path(), {"scenes/main.json"});
  std::ifstream in(std::filesystem::path(NUKO_CONTENT_DIR) / "scenes/main.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  bool planted = false;
  std::function<void(nlohmann::json&)> plant = [&](nlohmann::json& j) {
    if (j.is_object() && j.value("method", "") == "LoadStory" && j.value("arg", 0) == 3) {
      j["arg"] = 9;
      planted = true;
    }
    if (j.is_structured()) {
      for (auto& v : j) plant(v);
    }
  };
  plant(scene);
  ASSERT_TRUE(planted);
  content.writeJson("scenes/main.json", scene);

  MonkeyOptions o;
  o.seed = 5;
  o.seconds = 3600;
  // The settings file as each launch found it.
  TempDir atLaunch;
  auto launch = [&, plain = launcher(content.path(), data.path(), o.seed)]() {
    std::filesystem::remove_all(atLaunch.path());
    std::filesystem::copy(data.path(), atLaunch.path(), std::filesystem::copy_options::recursive);
    return plain();
  };
  MonkeyResult r = runMonkey(launch, o);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.failure.find("no scene 9"), std::string::npos) << r.failure;
  EXPECT_NE(r.failure.find("seed 5"), std::string::npos) << r.failure;
  EXPECT_NE(r.failure.find("last actions:"), std::string::npos) << r.failure;

  // Played from a fresh launch (with the data folder as it was), the script
  // leads to the same error.
  std::string error;
  auto script = InputScript::parse(r.script, "monkey", error);
  ASSERT_TRUE(script) << error;
  ASSERT_FALSE(script->actions.empty());
  auto rt = launcher(content.path(), atLaunch.path(), o.seed)();
  rt->system<InputSystem>().play(*script);
  ASSERT_TRUE(rt->openScene(0));
  rt->runFor(script->actions.back().time + 1);
  EXPECT_TRUE(rt->log().contains("no scene 9"));
}

}  // namespace
}  // namespace nuko::test
