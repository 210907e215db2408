#pragma once

// What `nuko run` and `nuko play` share: the device and folder options, and
// a runtime set up from them (trace file, input script).

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/InputScript.h"
#include "platform/scene/Runtime.h"

namespace nuko {

// "content" in the working folder when there is one, else the content
// installed beside the executable (../share/nuko/content), else "content".
std::string defaultContentFolder();

struct HostOptions {
  std::string content = defaultContentFolder();
  std::string dataDir;   // empty: the XDG data folder of the app
  std::string language;  // empty: from the process locale
  std::string platform = "android";
  std::string input;
  std::string screen = "1080x1920";
  float dpi = 420;
  uint64_t seed = 1;
  std::string trace;
  bool quiet = false;
};

// With `temporaryData`, the help says that a run without --data-dir uses a
// fresh temporary folder (the command makes it).
void addHostOptions(CLI::App& cmd, HostOptions& o, bool temporaryData = false);

// A runtime made from the options, with its trace file open and its input
// script loaded. On a bad option: nothing, and one message printed.
std::unique_ptr<Runtime> startHost(const HostOptions& o);

}  // namespace nuko
