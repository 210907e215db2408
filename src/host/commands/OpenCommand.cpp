// `nuko open`: the app in a window, as a child uses it.

#include <fmt/format.h>

#include <iostream>

#include "host/commands/HostCommand.h"
#include "host/session/HostSession.h"
#include "host/session/HostWindow.h"

namespace nuko {
namespace {

struct OpenOptions {
  HostOptions host;
  WindowCommandOptions window;
  double seconds = -1;
};

int open(OpenOptions o) {
  int status = 0;
  std::unique_ptr<HostWindow> window = openWindow("open", o.window, o.host, status);
  if (!window) return status;
  std::unique_ptr<Runtime> runtime = startHost(o.host);
  if (!runtime) return 2;
  Runtime& rt = *runtime;
  window->attach(rt);
  if (!rt.openScene(0)) return 1;
  // With screenshots and no end time, the last screenshot ends the run.
  const bool endAfterShots = o.seconds < 0 && !o.window.shots.empty();
  while (!rt.quitRequested()) {
    if (!window->step()) break;
    if (o.seconds >= 0 && rt.clock().unscaledTime() + 1e-4 >= o.seconds) break;
    if (endAfterShots && window->shotsDone()) break;
  }
  if (rt.quitRequested()) rt.trace().emit("app end");
  if (!window->error().empty()) {
    std::cerr << "nuko open: " << window->error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

HostCommand openCommand() {
  return {"open", "Open the app in a window, as a child uses it", [](CLI::App& cmd) {
            auto o = std::make_shared<OpenOptions>();
            o->host.screen = "1280x720";
            addHostOptions(cmd, o->host);
            addWindowOptions(cmd, o->window, o->host);
            cmd.get_option("--screen")
                ->description(
                    "Window size in pixels, WIDTHxHEIGHT (default 1280x720, the stories' "
                    "own shape); the app lays itself out for any shape, and again when "
                    "the window is resized");
            cmd.add_option("--seconds", o->seconds, "End after this many seconds of app time")
                ->check(CLI::NonNegativeNumber);
            return [o] { return open(*o); };
          }};
}

}  // namespace nuko
