#pragma once

#include <functional>

namespace nuko {

// Class-wide state (service instances, class-wide fields, test switches)
// registers a reset here so that each runtime starts as a fresh process would.
// Such state is thread_local: runtimes on different threads (nuko walk) each
// have their own, and a runtime runs its resets on its own thread.
bool registerProcessReset(std::function<void()> reset);
void runProcessResets();

}  // namespace nuko
