/*
 * Lets the same commands work in a build with a window and in one without. The window front end
 * registers its functions through the setters; openWindow, runShots and paintCurves call the
 * registered one, or else replace this process with nuko-window on the same command line. That
 * second way needs setHostCommandLine to have been called first. When the replacement fails, a
 * message is printed and the commands end with status 2.
 */
#include "host/session/HostWindow.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace nuko {

namespace {
WindowOpener gOpener = nullptr;
ShotsRunner gShotsRunner = nullptr;
CurvesPainter gPainter = nullptr;
// Borrowed argv pointers followed by a null, the form execv expects; the strings must stay alive.
std::vector<char*> gCommandLine;
}  // namespace

void addWindowOptions(CLI::App& cmd, WindowCommandOptions& o, HostOptions& host) {
  // Looks up an option that addHostOptions adds, so that must run first on the same command; CLI11
  // throws when the name is unknown.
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

void setWindowOpener(WindowOpener opener) {
  gOpener = opener;
}

void setHostCommandLine(int argc, char** argv) {
  gCommandLine.assign(argv, argv + argc);
  gCommandLine.push_back(nullptr);
}

namespace {
// Replaces this process with `nuko-window` on the same command line; returns
// only when that cannot be done, with a message printed.
void handOverToWindowBuild(const char* command) {
  // The window build sits beside this executable (the build folder, or the
  // installed bin/); its path comes from the kernel, never from input.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path windowBuild = self.parent_path() / "nuko-window";
  // A stored command line has at least the program name and the closing null. Fewer than 2 entries
  // means there is none, and line[0] below would not be a program name.
  if (ec || gCommandLine.size() < 2 || ::access(windowBuild.c_str(), X_OK) != 0) {
    std::cerr << fmt::format(
        "nuko {}: this nuko has no window: nuko-window is not beside it (build with the window "
        "front end, NUKO_WINDOW=ON)\n",
        command);
    return;
  }
  // execv discards this process's memory, and with it any output still in the buffer.
  std::cout.flush();
  // A copy, so the stored command line keeps its own first entry. `program` owns the text that
  // line[0] points to and must live until the call.
  std::vector<char*> line = gCommandLine;
  std::string program = windowBuild.string();
  line[0] = program.data();
  ::execv(program.c_str(), line.data());
  // Reached only if execv failed, as on success it does not return.
  std::cerr << fmt::format("nuko {}: cannot run {}: {}\n", command, program, std::strerror(errno));
}
}  // namespace

// Null means the command should end with `status`. A registered opener sets it itself; without one
// it is 2.
std::unique_ptr<HostWindow> openWindow(const char* command, const WindowCommandOptions& o,
                                       HostOptions& host, int& status) {
  if (gOpener) return gOpener(command, o, host, status);
  status = 2;
  handOverToWindowBuild(command);
  return nullptr;
}

void setShotsRunner(ShotsRunner runner) {
  gShotsRunner = runner;
}

int runShots(const ShotsOptions& options) {
  if (gShotsRunner) return gShotsRunner(options);
  handOverToWindowBuild("shots");
  return 2;
}

void setCurvesPainter(CurvesPainter painter) {
  gPainter = painter;
}

int paintCurves(const std::string& file) {
  if (gPainter) return gPainter(file);
  handOverToWindowBuild("curves");
  return 2;
}

}  // namespace nuko
