#include <algorithm>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Runtime.h"

namespace nuko::fuzz {

// What a child does, played against the whole app from its launch scene,
// as `nuko run --input` does. Nothing is checked but that the app survives
// it; the sanitizers watch the rest.
int fuzzInputPlay(const uint8_t* data, size_t size) {
  std::string error;
  auto script = InputScript::parse(bytesOf(data, size), "fuzz.input", error);
  if (!script) return 0;
  // Long scripts say nothing more, only slower.
  constexpr double kMaxSeconds = 12;
  double last = script->actions.empty() ? 0 : script->actions.back().time;
  RuntimeOptions options;
  options.contentDir = sourceDir() / "content";
  options.device.dataDir = freshScratchFolder("input-play");
  Runtime rt(options);
  rt.system<InputSystem>().play(std::move(*script));
  if (!rt.openScene(0)) throw FuzzFailure("the launch scene does not open");
  rt.runFor(std::min(last + 1.0, kMaxSeconds));
  return 0;
}

}  // namespace nuko::fuzz
