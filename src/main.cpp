// The `nuko` executable: the headless host and the authoring tools. Each
// subcommand registers itself from its file under src/host/.

#include <CLI/CLI.hpp>

#include "host/HostCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"Nuko, the bedtime-story app, on its headless host"};
  app.require_subcommand(1);
  std::vector<std::pair<CLI::App*, std::function<int()>>> commands;
  for (const nuko::HostCommand& c : nuko::hostCommands()) {
    CLI::App* sub = app.add_subcommand(c.name, c.description);
    commands.emplace_back(sub, c.setup(*sub));
  }
  CLI11_PARSE(app, argc, argv);
  for (auto& [sub, run] : commands) {
    if (sub->parsed()) return run();
  }
  return 0;
}
