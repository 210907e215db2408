#pragma once

namespace nuko {

// Names the host's commands and the checks of `nuko check`, in the order
// they are listed. A host's main calls it after registerRuntimeTypes() and
// registerAppTypes(); calling it again does nothing new.
void registerHostCommands();

}  // namespace nuko
