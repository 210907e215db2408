/*
 * Plugs window support into the host through three registered functions: one opens a window, one
 * paints the curves picture and one runs the shots command. The opener checks the options, opens
 * the front end and wraps it in an adapter that forwards the host's calls to it. Registration has
 * to come before a command that needs one of them.
 */
#include "host/window/WindowCommands.h"

#include <fmt/format.h>

#include <cstdio>
#include <iostream>

#include "host/session/HostWindow.h"
#include "host/window/CurvesPicture.h"
#include "host/window/ShotsRun.h"
#include "window/WindowFrontEnd.h"

namespace nuko {

namespace {

// The front end as the host's commands see a window.
class FrontEndWindow final : public HostWindow {
 public:
  // Takes sole ownership, so the front end closes with the adapter.
  explicit FrontEndWindow(std::unique_ptr<WindowFrontEnd> window) : window_(std::move(window)) {}
  void attach(Runtime& runtime) override { window_->attach(runtime); }
  bool step() override { return window_->step(); }
  bool shotsDone() const override { return window_->shotsDone(); }
  const std::string& error() const override { return window_->error(); }

 private:
  std::unique_ptr<WindowFrontEnd> window_;
};

// Accepts exactly two positive numbers; %c picks up trailing text, so "540x960p" is refused. w and
// h may be overwritten even when the result is false.
bool parseSize(const std::string& text, int& w, int& h) {
  char extra = 0;
  return std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) == 2 && w > 0 && h > 0;
}

std::unique_ptr<HostWindow> openFrontEnd(const char* command, const WindowCommandOptions& o,
                                         HostOptions& host, int& status) {
  // Set to failure first so that each early return reports 2; it becomes 0 only once the window is
  // open.
  status = 2;
  WindowOptions wo;
  // host.screen counts only if --screen was really given; otherwise the window is 1280x720
  // whatever it holds.
  const std::string size = o.screen && o.screen->count() > 0 ? host.screen : "1280x720";
  if (!parseSize(size, wo.width, wo.height)) {
    std::cerr << fmt::format(
        "nuko {}: --screen takes WIDTHxHEIGHT in pixels, for example 540x960\n", command);
    return nullptr;
  }
  // Files and times are paired by index below, so the lists must be equally long.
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
  // The runtime's screen is the window's; the front end keeps it so.
  host.screen = size;
  status = 0;
  return std::make_unique<FrontEndWindow>(std::move(window));
}

}  // namespace

void registerWindowCommands() {
  setWindowOpener(&openFrontEnd);
  setCurvesPainter(&drawCurvesPicture);
  setShotsRunner(&runShotsCommand);
}

}  // namespace nuko
