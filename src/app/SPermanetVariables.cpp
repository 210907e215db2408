/*
 * Gives each thread its own flag, false until set.
 */
#include "app/SPermanetVariables.h"

#include "platform/scene/Runtime.h"

namespace nuko {

thread_local bool SPermanetVariables::HasWelcomedInSession = false;


}  // namespace nuko
