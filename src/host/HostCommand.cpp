#include "host/HostCommand.h"

#include <algorithm>

namespace nuko {

namespace {
std::vector<HostCommand>& registry() {
  static std::vector<HostCommand> commands;
  return commands;
}
}  // namespace

// Kept in name order: commands register from their own files' static
// initialisers, whose order is the link order of the objects, not a choice.
bool registerHostCommand(HostCommand command) {
  auto& commands = registry();
  auto at =
      std::upper_bound(commands.begin(), commands.end(), command.name,
                       [](const std::string& name, const HostCommand& c) { return name < c.name; });
  commands.insert(at, std::move(command));
  return true;
}

const std::vector<HostCommand>& hostCommands() {
  return registry();
}

}  // namespace nuko
