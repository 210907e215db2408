#pragma once

// One world for a test: a runtime on the virtual clock with its trace
// recording, throw-away content and data folders, look-ups that stop the test
// when what they look for is missing, input played from now, and readings of
// the trace and the log.

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/DeviceLanguage.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {

// Ends a test from any depth of helpers (see stopTest).
struct TestStopped : std::exception {
  const char* what() const noexcept override { return "the test stopped at the failure above"; }
};

// Records a fatal failure at the caller's line and ends the test there.
// ASSERT_* only returns from the function it is written in, so a helper that
// hands back a reference cannot use it: the test would go on and use what is
// not there. The exception unwinds to the test, which gtest ends as failed;
// TearDown and the destructors still run.
[[noreturn]] inline void stopTest(const std::string& why,
                                  std::source_location at = std::source_location::current()) {
  [&] { GTEST_FAIL_AT(at.file_name(), static_cast<int>(at.line())) << why; }();
  throw TestStopped();
}

class World {
 public:
  World() = default;
  virtual ~World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Options for a runtime on `contentDir` (the world's own content folder,
  // empty until the test writes into it, when none is given) that keeps its
  // saved files in the world's data folder.
  RuntimeOptions options() const { return options(content.path()); }
  RuntimeOptions options(std::filesystem::path contentDir,
                         DeviceLanguage language = DeviceLanguage::English) const {
    RuntimeOptions o;
    o.contentDir = std::move(contentDir);
    o.device.dataDir = data.path();
    o.device.language = language;
    return o;
  }

  // Makes the world's runtime, its trace recording. The one before goes first:
  // one current runtime at a time, as in one process.
  Runtime& start(RuntimeOptions o) {
    rt.reset();
    rt = std::make_unique<Runtime>(std::move(o));
    rt->trace().setRecording(true);
    return *rt;
  }
  Runtime& start() { return start(options()); }
  Runtime& start(std::filesystem::path contentDir,
                 DeviceLanguage language = DeviceLanguage::English) {
    return start(options(std::move(contentDir), language));
  }
  // The device language by name or two-letter code; Unknown when it is neither.
  Runtime& start(std::filesystem::path contentDir, std::string_view language) {
    return start(std::move(contentDir),
                 parseDeviceLanguage(language).value_or(DeviceLanguage::Unknown));
  }

  // Opens the launch scene (build index 0) and runs `seconds` of app time:
  // by then the main screen (1) is up, or the test stops.
  void launch(double seconds, std::source_location at = std::source_location::current()) {
    if (!rt->openScene(0)) stopTest("the launch scene does not open\n" + logText(), at);
    rt->runFor(seconds);
    if (rt->activeSceneIndex() != 1) {
      stopTest("scene " + std::to_string(rt->activeSceneIndex()) + " is up, not the main screen\n" +
                   logText(),
               at);
    }
  }

  // The node at `path` ("Root/Child"); a node that is not there stops the test.
  SceneNode& node(std::string_view path,
                  std::source_location at = std::source_location::current()) {
    SceneNode* n = rt->find(path);
    if (!n) stopTest("no node \"" + std::string(path) + "\"", at);
    return *n;
  }
  // The component of kind T on the node at `path`; either missing stops the test.
  template <class T>
  T& get(std::string_view path, std::source_location at = std::source_location::current()) {
    T* c = node(path, at).getComponent<T>();
    if (!c) stopTest("no " + classInfoOf<T>().name() + " on \"" + std::string(path) + "\"", at);
    return *c;
  }

  // Plays an input script whose times count from now.
  void play(std::string_view script, std::source_location at = std::source_location::current()) {
    std::string error;
    auto parsed = InputScript::parse(script, "test", error);
    if (!parsed) stopTest(error, at);
    double now = rt->clock().unscaledTime();
    for (auto& a : parsed->actions) a.time += now;
    rt->system<InputSystem>().play(std::move(*parsed));
  }
  // Does one input action ("tap Main/Nuko", "back") now, then runs a frame.
  void act(std::string_view line, std::source_location at = std::source_location::current()) {
    play("0 " + std::string(line), at);
    rt->runFrame();
  }

  // The `field` of every `event` record so far, in order; with `node`, of the
  // records of that node only.
  template <class T = std::string>
  std::vector<T> traced(std::string_view event, const char* field,
                        std::string_view node = {}) const {
    std::vector<T> out;
    for (const auto& r : rt->trace().recordsOf(event)) {
      if (node.empty() || r["node"] == node) out.push_back(r[field].template get<T>());
    }
    return out;
  }
  // Clip names of the sounds started, in order.
  std::vector<std::string> clipsStarted() const { return traced("sound started", "clip"); }
  size_t timesStarted(std::string_view clip) const {
    size_t n = 0;
    for (const auto& c : clipsStarted()) n += c == clip;
    return n;
  }
  // Build indices of the scenes opened, in order.
  std::vector<int> scenes() const { return traced<int>("scene", "index"); }
  // The log, one entry a line (for the message of a failed check).
  std::string logText() const {
    std::string out;
    for (const auto& e : rt->log().entries()) out += e.text + "\n";
    return out;
  }

  // Declared before the runtime, which goes first.
  TempDir content;
  TempDir data;
  std::unique_ptr<Runtime> rt;
};

// A test fixture that is a world.
class WorldTest : public ::testing::Test, public World {};

}  // namespace nuko::test
