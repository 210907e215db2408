#pragma once

#include <functional>

namespace nuko {

// Class-wide state (service instances, class-wide fields, test switches)
// registers a reset here so that each runtime starts as a fresh process would.
bool registerProcessReset(std::function<void()> reset);
void runProcessResets();

}  // namespace nuko
