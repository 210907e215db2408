#pragma once

// Subcommands of the `nuko` executable. Each command lives in its own file
// under src/host/commands/ as a function returning its description, and
// registerHostCommands() names them all:
//
//   HostCommand curvesCommand() {
//     return {"curves", "Print the easing curves", [](CLI::App& cmd) {
//               /* add options to cmd */
//               return [] { return printTable(); };
//             }};
//   }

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

// Adds a command; `nuko --help` lists them in the order they were added. A
// name added again replaces the earlier command.
void registerHostCommand(HostCommand command);
const std::vector<HostCommand>& hostCommands();

// The commands, each in its own file.
HostCommand checkCommand();
HostCommand componentsCommand();
HostCommand curvesCommand();
HostCommand openCommand();
HostCommand playCommand();
HostCommand runCommand();
HostCommand shotsCommand();
HostCommand storyCommand();
HostCommand walkCommand();

// Parses the command line, runs the command it names and returns its exit
// status. The kinds and commands must be registered first.
int runHostCommand(int argc, char** argv);

}  // namespace nuko
