/*
 * Maps run platforms to and from names and picks the default data folder from the environment.
 */
#include "platform/device/Device.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace nuko {
namespace {

// Names are looked up here, but parseRunPlatform spells out its own, so a new platform needs an
// entry in both.
constexpr std::array kPlatforms{
    EnumEntry{"Android", static_cast<int32_t>(RunPlatform::Android)},
    EnumEntry{"WindowsEditor", static_cast<int32_t>(RunPlatform::WindowsEditor)},
    EnumEntry{"Desktop", static_cast<int32_t>(RunPlatform::Desktop)},
};

std::string lowerName(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, hence the cast through unsigned
  // char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::span<const EnumEntry> enumEntries(RunPlatform) {
  return kPlatforms;
}

const char* runPlatformName(RunPlatform platform) {
  for (const EnumEntry& e : kPlatforms) {
    if (e.value == static_cast<int32_t>(platform)) return e.name;
  }
  // A value outside the table reads as Android.
  return "Android";
}

std::optional<RunPlatform> parseRunPlatform(std::string_view name) {
  std::string key = lowerName(name);
  if (key == "android") return RunPlatform::Android;
  if (key == "editor" || key == "windowseditor") return RunPlatform::WindowsEditor;
  if (key == "desktop") return RunPlatform::Desktop;
  return std::nullopt;
}

std::filesystem::path defaultDataFolder() {
  // An empty variable counts as unset, and a relative XDG_DATA_HOME falls through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    // The XDG rules ignore a relative setting.
    std::filesystem::path p(xdg);
    if (p.is_absolute()) return p / "nuko";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "nuko";
  }
  return "nuko-data";
}

}  // namespace nuko
