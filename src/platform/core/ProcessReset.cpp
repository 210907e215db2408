#include "platform/core/ProcessReset.h"

#include <vector>

namespace nuko {

namespace {
std::vector<std::function<void()>>& processResets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

bool registerProcessReset(std::function<void()> reset) {
  processResets().push_back(std::move(reset));
  return true;
}

void runProcessResets() {
  for (auto& r : processResets()) r();
}

}  // namespace nuko
