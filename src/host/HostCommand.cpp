#include "host/HostCommand.h"

namespace nuko {

namespace {
std::vector<HostCommand>& registry() {
  static std::vector<HostCommand> commands;
  return commands;
}
}  // namespace

bool registerHostCommand(HostCommand command) {
  registry().push_back(std::move(command));
  return true;
}

const std::vector<HostCommand>& hostCommands() {
  return registry();
}

}  // namespace nuko
