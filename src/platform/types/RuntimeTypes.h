#pragma once

namespace nuko {

// Names the runtime's own component kinds (so that scenes can name them
// before any code has used them) and the resets of its class-wide state.
// The first of the registration functions a host calls, in layer order: the
// runtime, the app, then the host's commands. Calling it again does nothing.
void registerRuntimeTypes();

}  // namespace nuko
