#pragma once

#include "platform/tween/TweenParams.h"

namespace nuko {

// What a tween component hands to the engine: named parameters, keyed by the
// TweenNames constants, filled fresh for every call.
using TweenRequest = TweenParams;

}  // namespace nuko
