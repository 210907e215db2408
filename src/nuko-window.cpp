// The `nuko-window` executable: `nuko` with the window front end, for the
// commands that show the app in a window. It takes every command `nuko`
// takes.

#include <malloc.h>

#include "app/AppTypes.h"
#include "host/commands/HostCommand.h"
#include "host/commands/HostCommands.h"
#include "host/window/WindowCommands.h"
#include "platform/types/RuntimeTypes.h"

int main(int argc, char** argv) {
  // Pictures, their scaled copies and decoded sounds are large blocks that
  // come and go with the screens: each is mapped on its own and given back
  // whole when freed. (The C library would otherwise raise this bound after
  // the first such block is freed and take the next ones from its heap,
  // which keeps what a screen left behind.)
#if defined(M_MMAP_THRESHOLD)
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
  nuko::registerRuntimeTypes();
  nuko::registerAppTypes();
  nuko::registerHostCommands();
  nuko::registerWindowCommands();
  return nuko::runHostCommand(argc, argv);
}
