/*
 * Keeps one process-wide list of reset functions and calls them in the order in which each was
 * first registered.
 */
#include "platform/core/ProcessReset.h"

#include <algorithm>
#include <vector>

namespace nuko {

namespace {
std::vector<ProcessReset>& processResets() {
  static std::vector<ProcessReset> resets;
  return resets;
}
}  // namespace

void registerProcessReset(ProcessReset reset) {
  auto& resets = processResets();
  if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void runProcessResets() {
  // A reset must not register another one, since growing the list would invalidate this loop.
  for (ProcessReset r : processResets()) r();
}

}  // namespace nuko
