#pragma once

// Subcommands of the `nuko` executable. Each command lives in its own file
// under src/host/ and registers itself, so adding one touches nothing else:
//
//   const bool kCurvesCommandRegistered = registerHostCommand({"curves", "Print the easing curves",
//       [](CLI::App& cmd) { /* add options */ return [] { return run(); }; }});

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace nuko {

struct HostCommand {
  std::string name;
  std::string description;
  // Adds the command's options to `cmd` and returns what runs it (its exit code).
  std::function<std::function<int()>(CLI::App& cmd)> setup;
};

bool registerHostCommand(HostCommand command);
const std::vector<HostCommand>& hostCommands();

}  // namespace nuko
