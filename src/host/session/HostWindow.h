#pragma once

// What `nuko open` and `nuko play --window` share: the window's options and
// the window opened from them; and the picture of `nuko curves --png`.
//
// The window front end is not linked into the headless `nuko`, so that its
// commands load no window, audio or video libraries. The window build
// (`nuko-window`) registers the opener; in the headless build, opening a
// window runs the same command line in `nuko-window` beside it instead.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "host/session/HostSession.h"

namespace nuko {

class Runtime;

// A window showing a runtime: it draws each frame, plays the sound and takes
// the pointer and the back key.
class HostWindow {
 public:
  virtual ~HostWindow() = default;
  // Shows `runtime` from now on: its screen, audio and video devices.
  virtual void attach(Runtime& runtime) = 0;
  // One frame: events, the runtime's frame, drawing, pacing. False once the
  // window was closed or failed (see error()).
  virtual bool step() = 0;
  virtual bool shotsDone() const = 0;
  virtual const std::string& error() const = 0;
};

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
using WindowOpener = std::unique_ptr<HostWindow> (*)(const char* command,
                                                     const WindowCommandOptions& o,
                                                     HostOptions& host, int& status);
void setWindowOpener(WindowOpener opener);

// As the registered opener does. Without one (the headless build), replaces
// this process with `nuko-window` beside the executable, on the same command
// line; returns nothing with `status` 2 and a message if that cannot be done.
std::unique_ptr<HostWindow> openWindow(const char* command, const WindowCommandOptions& o,
                                       HostOptions& host, int& status);

// Draws the easing curves into the PNG `file` and returns the exit status.
// The window build registers the painter: its drawing library is not linked
// into the headless nuko, which hands `curves --png` to `nuko-window`.
using CurvesPainter = int (*)(const std::string& file);
void setCurvesPainter(CurvesPainter painter);
int paintCurves(const std::string& file);

// `nuko shots`: every screen pictured and checked. It draws with the window
// front end, so the window build registers what runs it; the headless build
// runs the same command line in `nuko-window` instead.
struct ShotsOptions {
  std::string content;
  std::vector<std::string> shapes;  // WIDTHxHEIGHT; empty: the usual devices
  std::vector<std::string> languages;
  std::vector<int> stories;
  std::string out = "shots";
  unsigned threads = 0;  // 0: one per core
  bool json = false;
};
using ShotsRunner = int (*)(const ShotsOptions& options);
void setShotsRunner(ShotsRunner runner);
// Its exit status: 0 clean, 1 findings, 2 bad options or nothing to run it.
int runShots(const ShotsOptions& options);

// The process's command line, kept by the host's main for openWindow.
void setHostCommandLine(int argc, char** argv);

}  // namespace nuko
