/*
 * Fills the registries of subcommands and content checks, the app's own checks last. The order of
 * the calls matters: it is the order in which the help lists the commands.
 */
#include "host/commands/HostCommands.h"

#include "host/checks/ContentCheck.h"
#include "host/commands/HostCommand.h"

namespace nuko {

void registerHostCommands() {
  registerHostCommand(checkCommand());
  registerHostCommand(componentsCommand());
  registerHostCommand(curvesCommand());
  registerHostCommand(openCommand());
  registerHostCommand(playCommand());
  registerHostCommand(runCommand());
  registerHostCommand(shotsCommand());
  registerHostCommand(storyCommand());
  registerHostCommand(walkCommand());

  registerContentCheck(clipIndexCheck());
  registerContentCheck(contentFilesCheck());
  registerContentCheck(storyScriptsCheck());
  for (ContentCheck& check : appContentChecks()) registerContentCheck(std::move(check));
}

}  // namespace nuko
