// The `nuko-window` executable: `nuko` with the window front end, for the
// commands that show the app in a window. It takes every command `nuko`
// takes.

#include "app/AppTypes.h"
#include "host/commands/HostCommand.h"
#include "host/commands/HostCommands.h"
#include "host/window/WindowCommands.h"
#include "platform/types/RuntimeTypes.h"

int main(int argc, char** argv) {
  nuko::registerRuntimeTypes();
  nuko::registerAppTypes();
  nuko::registerHostCommands();
  nuko::registerWindowCommands();
  return nuko::runHostCommand(argc, argv);
}
