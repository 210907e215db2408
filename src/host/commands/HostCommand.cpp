/*
 * Keeps the list of subcommands and runs the one named on the command line. Each command's setup
 * adds its options to a CLI11 subcommand and returns the function to run; after parsing, that
 * function's result becomes the exit status.
 */
#include "host/commands/HostCommand.h"

#include <algorithm>
#include <iostream>

#include "host/session/HostWindow.h"

namespace nuko {

namespace {
std::vector<HostCommand>& registry() {
  static std::vector<HostCommand> commands;
  return commands;
}
}  // namespace

void registerHostCommand(HostCommand command) {
  auto& commands = registry();
  // Replacing in place keeps the command's position in the help.
  auto same = std::find_if(commands.begin(), commands.end(),
                           [&](const HostCommand& c) { return c.name == command.name; });
  if (same != commands.end()) {
    *same = std::move(command);
  } else {
    commands.push_back(std::move(command));
  }
}

const std::vector<HostCommand>& hostCommands() {
  return registry();
}

int runHostCommand(int argc, char** argv) {
  setHostCommandLine(argc, argv);
  CLI::App app{"Nuko, the bedtime-story app, on its headless host"};
  app.require_subcommand(1);
  std::vector<std::pair<CLI::App*, std::function<int()>>> commands;
  for (const HostCommand& c : hostCommands()) {
    CLI::App* sub = app.add_subcommand(c.name, c.description);
    // Setup runs for every command, not just the one named, because the parser needs all options
    // beforehand.
    commands.emplace_back(sub, c.setup(*sub));
  }
  // A first word that names no subcommand: say which ones exist.
  if (argc > 1 && argv[1][0] != '-') {
    const std::string first = argv[1];
    const auto& all = hostCommands();
    if (std::none_of(all.begin(), all.end(),
                     [&](const HostCommand& c) { return c.name == first; })) {
      std::string list;
      for (const HostCommand& c : all) list += (list.empty() ? "" : ", ") + c.name;
      std::cerr << "nuko: unknown subcommand \"" << first << "\"; the subcommands are " << list
                << " (nuko --help tells more)\n";
      return 2;
    }
  }
  // This macro returns from the function itself on a parse error or --help, with CLI11's exit
  // code.
  CLI11_PARSE(app, argc, argv);
  for (auto& [sub, run] : commands) {
    if (sub->parsed()) return run();
  }
  return 0;
}

}  // namespace nuko
