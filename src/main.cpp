// The `nuko` executable: the headless host and the authoring tools. Each
// subcommand registers itself from its file under src/host/.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "host/HostCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"Nuko, the bedtime-story app, on its headless host"};
  app.require_subcommand(1);
  std::vector<std::pair<CLI::App*, std::function<int()>>> commands;
  for (const nuko::HostCommand& c : nuko::hostCommands()) {
    CLI::App* sub = app.add_subcommand(c.name, c.description);
    commands.emplace_back(sub, c.setup(*sub));
  }
  // A first word that names no subcommand: say which ones exist.
  if (argc > 1 && argv[1][0] != '-') {
    std::string first = argv[1];
    std::vector<std::string> names;
    for (const nuko::HostCommand& c : nuko::hostCommands()) names.push_back(c.name);
    if (std::find(names.begin(), names.end(), first) == names.end()) {
      std::string list;
      for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
      std::cerr << "nuko: unknown subcommand \"" << first << "\"; the subcommands are " << list
                << " (nuko --help tells more)\n";
      return 2;
    }
  }
  CLI11_PARSE(app, argc, argv);
  for (auto& [sub, run] : commands) {
    if (sub->parsed()) return run();
  }
  return 0;
}
