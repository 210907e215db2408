#pragma once

#include "window/DeviceAudioBackend.h"

namespace nuko {

class Runtime;

// Gives the runtime's sound and video facilities the device backends (call
// it before the first scene opens: voices of the old backend are stopped).
// Headless stays the default for every runtime that is not given these.
void useDeviceMedia(Runtime& runtime, const DeviceAudioOptions& audio = {});

}  // namespace nuko
