// The test binary's main: every layer registered as the executables register
// them, then the tests.

#include <gtest/gtest.h>

#include "app/AppTypes.h"
#include "host/commands/HostCommands.h"
#include "platform/types/RuntimeTypes.h"
#ifdef NUKO_WINDOW
#include "host/window/WindowCommands.h"
#endif

int main(int argc, char** argv) {
  nuko::registerRuntimeTypes();
  nuko::registerAppTypes();
  nuko::registerHostCommands();
#ifdef NUKO_WINDOW
  nuko::registerWindowCommands();
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
