#pragma once

#include <filesystem>
#include <memory>

#include "platform/device/DeviceLanguage.h"
#include "platform/scene/Runtime.h"

namespace nuko::test {

// The demo content's runtime as a first start finds it, its settings kept in
// `dataDir`, its trace recorded for the test to read.
inline std::unique_ptr<Runtime> recordedDemo(const std::filesystem::path& dataDir,
                                             DeviceLanguage language = DeviceLanguage::English) {
  RuntimeOptions o;
  o.contentDir = NUKO_CONTENT_DIR;
  o.device.dataDir = dataDir;
  o.device.language = language;
  auto rt = std::make_unique<Runtime>(o);
  rt->trace().setRecording(true);
  return rt;
}

}  // namespace nuko::test
