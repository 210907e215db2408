/*
 * Hands the audio and video systems device backends built on the runtime's own clock, log and
 * resources. The backends keep references to the log and resources, so these must outlive them.
 */
#include "window/MediaDevices.h"

#include <memory>

#include "platform/media/AudioSystem.h"
#include "platform/media/VideoSystem.h"
#include "platform/scene/Runtime.h"
#include "window/DeviceAudioBackend.h"
#include "window/DeviceVideoBackend.h"

namespace nuko {

void useDeviceMedia(Runtime& runtime, const DeviceAudioOptions& audio) {
  runtime.system<AudioSystem>().setBackend(std::make_unique<DeviceAudioBackend>(
      runtime.clock(), runtime.log(), runtime.resources(), audio));
  runtime.system<VideoSystem>().setBackend(
      std::make_unique<DeviceVideoBackend>(runtime.clock(), runtime.log(), runtime.resources()));
}

}  // namespace nuko
