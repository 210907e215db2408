#pragma once

namespace nuko {

// Names the app's component kinds (those of src/app, src/story,
// src/localization, src/audio, src/tween and src/services) and the resets
// of their class-wide state. A host calls it after registerRuntimeTypes();
// calling it again does nothing.
void registerAppTypes();

}  // namespace nuko
