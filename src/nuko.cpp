// The `nuko` executable: the headless host and the authoring tools. Each
// layer names what it has, in layer order; `nuko open` and `nuko play
// --window` run on in nuko-window, which has the window front end.

#include "app/AppTypes.h"
#include "host/commands/HostCommand.h"
#include "host/commands/HostCommands.h"
#include "platform/types/RuntimeTypes.h"

int main(int argc, char** argv) {
  nuko::registerRuntimeTypes();
  nuko::registerAppTypes();
  nuko::registerHostCommands();
  return nuko::runHostCommand(argc, argv);
}
