#pragma once

namespace nuko {

// Flags that last as long as the process and are never stored.
class SPermanetVariables {
 public:
  // Set by the main screen after its first opening, so the welcome voice is
  // heard at most once per run.
  static thread_local bool HasWelcomedInSession;
};

}  // namespace nuko
