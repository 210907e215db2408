/*
 * Adds the window flags to a command and turns their parsed values into an open window.
 * addWindowOptions must run before parsing and openWindow after it, with the same options object,
 * since that holds both the values and the --screen option that tells whether the user gave a
 * size.
 */
#include "host/WindowSession.h"

#include <fmt/format.h>

#include <iostream>

namespace nuko {

namespace {
// The trailing %c catches leftovers: "540x960" fills 2 fields, "540x960p" fills 3 and is refused.
bool parseSize(const std::string& text, int& w, int& h) {
  char extra = 0;
  return std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) == 2 && w > 0 && h > 0;
}
}  // namespace

void addWindowOptions(CLI::App& cmd, WindowCommandOptions& o, HostOptions& host) {
  // get_option throws on an unknown name, so the command must add --screen first.
  o.screen = cmd.get_option("--screen");
  cmd.add_flag("--fullscreen", o.fullscreen, "Fill the whole display");
  cmd.add_option("--screenshot", o.shots, "Save the window as a PNG FILE (repeatable, with --at)");
  cmd.add_option("--at", o.shotTimes, "Seconds of app time at which to take each --screenshot")
      ->check(CLI::NonNegativeNumber);
  cmd.add_option("--record", o.record, "Save every frame drawn as a PNG in folder DIR");
  cmd.add_flag("--unpaced", o.unpaced,
               "Do not wait for the wall clock: each frame passes one frame interval of app time");
  (void)host;
}

std::unique_ptr<WindowFrontEnd> openWindow(const char* command, const WindowCommandOptions& o,
                                           HostOptions& host, int& status) {
  // Set first so that each early return below reports failure.
  status = 2;
  WindowOptions wo;
  // host.screen counts as the window size only when --screen was typed.
  const std::string size = o.screen && o.screen->count() > 0 ? host.screen : "540x960";
  if (!parseSize(size, wo.width, wo.height)) {
    std::cerr << fmt::format(
        "nuko {}: --screen takes WIDTHxHEIGHT in pixels, for example 540x960\n", command);
    return nullptr;
  }
  if (o.shots.size() != o.shotTimes.size()) {
    std::cerr << fmt::format("nuko {}: give each --screenshot FILE its --at SECONDS\n", command);
    return nullptr;
  }
  for (size_t i = 0; i < o.shots.size(); ++i) wo.shots.push_back({o.shots[i], o.shotTimes[i]});
  wo.fullscreen = o.fullscreen;
  wo.recordDir = o.record;
  wo.unpaced = o.unpaced;
  std::string error;
  auto window = WindowFrontEnd::open(wo, error);
  if (!window) {
    std::cerr << fmt::format(
        "nuko {}: cannot open a window: no display ({}). Try `nuko play` to play headless, or "
        "run under a virtual display (xvfb-run nuko {}).\n",
        command, error, command);
    return nullptr;
  }
  // Overwritten only now, because the window size was read from it above.
  host.screen = "1080x1920";
  status = 0;
  return window;
}

}  // namespace nuko
