// The benchmark binary's main: every layer registered as the executables
// register them, then the benchmarks.

#include <benchmark/benchmark.h>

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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
