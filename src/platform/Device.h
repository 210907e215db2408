#pragma once

#include <filesystem>
#include <string>

namespace nuko {

enum class RunPlatform { Android, WindowsEditor, Desktop };

// What the host knows about the device. The headless host fills it from its
// command line; it plays an Android phone unless told otherwise.
struct Device {
  // The system language, by language name ("English", "Spanish", ...).
  std::string language = "English";
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 420;
  RunPlatform platform = RunPlatform::Android;
  // The app's persistent data folder.
  std::filesystem::path dataDir = ".";
};

}  // namespace nuko
