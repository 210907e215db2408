#pragma once

// What `nuko open` and `nuko play --window` share: the window's options and
// the window opened from them.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "host/HostSession.h"
#include "window/WindowFrontEnd.h"

namespace nuko {

struct WindowCommandOptions {
  bool fullscreen = false;
  std::vector<std::string> shots;
  std::vector<double> shotTimes;
  std::string record;
  bool unpaced = false;
  CLI::Option* screen = nullptr;
};

void addWindowOptions(CLI::App& cmd, WindowCommandOptions& o, HostOptions& host);

// Opens the window before anything else is touched, and sets the host's
// screen to the design size (the window's size is only how big it shows).
// On a bad option or no display: nothing, one message printed, and `status`
// set to the exit status (2).
std::unique_ptr<WindowFrontEnd> openWindow(const char* command, const WindowCommandOptions& o,
                                           HostOptions& host, int& status);

}  // namespace nuko
