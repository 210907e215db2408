#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/input/InputScript.h"

namespace nuko::fuzz {

// A script parses into sorted actions, or fails with one message naming it.
int fuzzInputScript(const uint8_t* data, size_t size) {
  std::string error;
  auto script = InputScript::parse(bytesOf(data, size), "fuzz.input", error);
  if (!script) {
    expect(error.starts_with("fuzz.input:"),
           "a refused script's message does not name it: " + error);
    return 0;
  }
  for (size_t i = 1; i < script->actions.size(); ++i) {
    expect(script->actions[i - 1].time <= script->actions[i].time, "actions are not sorted");
  }
  return 0;
}

}  // namespace nuko::fuzz
