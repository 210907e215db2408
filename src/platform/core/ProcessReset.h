#pragma once

namespace nuko {

// Class-wide state (service instances, class-wide fields, test switches) is
// reset by each new runtime, so that it starts as a fresh process would. Such
// state is thread_local: runtimes on different threads (nuko walk) each have
// their own, and a runtime runs the resets on its own thread.
//
// Each layer registers the resets of its classes in its registration
// function, before any runtime is made; a reset registered twice runs once.
using ProcessReset = void (*)();
void registerProcessReset(ProcessReset reset);
void runProcessResets();

}  // namespace nuko
