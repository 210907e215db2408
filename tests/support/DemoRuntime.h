#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceLanguage.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Runtime.h"

namespace nuko::test {

// The demo content's runtime as a first start finds it, its settings kept in
// `dataDir`, its trace recorded for the test to read.
inline std::unique_ptr<Runtime> recordedDemo(const std::filesystem::path& dataDir,
                                             DeviceLanguage language = DeviceLanguage::English) {
  RuntimeOptions o;
  o.contentDir = NUKO_CONTENT_DIR;
  o.device.dataDir = dataDir;
  o.device.language = language;
  auto rt = std::make_unique<Runtime>(o);
  rt->trace().setRecording(true);
  return rt;
}

// An input script played on the runtime's virtual clock (false: it does not
// parse, `error` says why).
inline bool playScript(Runtime& rt, const std::string& script, std::string& error) {
  auto parsed = InputScript::parse(script, "test", error);
  if (!parsed) return false;
  rt.system<InputSystem>().play(*parsed);
  return true;
}

// A voice line heard: a clip of the narration banks ("voice/<language>/...").
struct HeardVoice {
  std::string clip;
  std::string node;
  double from = 0;
  double to = 0;  // stopped, ended, or the end of its length
};

// Every voice line the recorded trace has heard, from its start to its stop
// (or its length), in the order they started.
inline std::vector<HeardVoice> heardVoices(Runtime& rt) {
  std::vector<HeardVoice> out;
  for (const auto& r : rt.trace().records()) {
    const std::string event = r.value("event", "");
    if (event == "sound started" && r.value("file", "").rfind("voice/", 0) == 0) {
      const double t = r["t"];
      out.push_back({r["clip"], r.value("node", ""), t, t + r.value("length", 0.0)});
    } else if (event == "sound stopped") {
      for (HeardVoice& h : out) {
        if (h.clip == r["clip"] && h.node == r.value("node", "") && h.to > r["t"].get<double>()) {
          h.to = r["t"];
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace nuko::test
