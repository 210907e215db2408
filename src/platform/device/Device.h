#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/device/DeviceLanguage.h"
#include "platform/device/ScreenMetrics.h"

namespace nuko {

enum class RunPlatform { Android, WindowsEditor, Desktop };

std::span<const EnumEntry> enumEntries(RunPlatform);
const char* runPlatformName(RunPlatform platform);
// "android", "editor" (the authoring editor on Windows) or "desktop"; the
// enumeration's own names are accepted too.
std::optional<RunPlatform> parseRunPlatform(std::string_view name);

// The app's persistent data folder when nothing else is said: the XDG data
// folder of the app ($XDG_DATA_HOME/nuko, else ~/.local/share/nuko), or
// "nuko-data" in the working folder when neither variable is set.
std::filesystem::path defaultDataFolder();

// What the host knows about the device. The headless host fills it from its
// command line and the process environment; it plays an Android phone unless
// told otherwise.
struct Device {
  // The system language.
  DeviceLanguage language = DeviceLanguage::English;
  ScreenMetrics screen;
  RunPlatform platform = RunPlatform::Android;
  // The app's persistent data folder.
  std::filesystem::path dataDir = ".";
};

}  // namespace nuko
