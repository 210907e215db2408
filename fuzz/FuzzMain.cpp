// libFuzzer's entry for one target, chosen by NUKO_FUZZ_TARGET at build time.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "app/AppTypes.h"
#include "platform/types/RuntimeTypes.h"

namespace {

const nuko::fuzz::FuzzTarget* findTarget() {
  const nuko::fuzz::FuzzTarget* target = nuko::fuzz::findFuzzTarget(NUKO_FUZZ_TARGET);
#ifdef NUKO_FUZZ_WINDOW
  if (!target) target = nuko::fuzz::findWindowFuzzTarget(NUKO_FUZZ_TARGET);
#endif
  return target;
}

nuko::fuzz::FuzzEntry entry() {
  static const nuko::fuzz::FuzzTarget* target = findTarget();
  if (!target) {
    std::fprintf(stderr, "no fuzz target \"%s\"\n", NUKO_FUZZ_TARGET);
    std::abort();
  }
  return target->entry;
}

}  // namespace

// With NUKO_FUZZ_PRINT_SEEDS set, prints the target's seed folders (from the
// source root), one a line, and exits: tools/fuzz.sh passes them on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nuko::registerRuntimeTypes();
  nuko::registerAppTypes();
  if (std::getenv("NUKO_FUZZ_PRINT_SEEDS")) {
    entry();  // a target missing from the table stops here
    const nuko::fuzz::FuzzTarget* target = findTarget();
    for (const std::string& folder : target->seedFolders) std::printf("%s\n", folder.c_str());
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return entry()(data, size);
}
