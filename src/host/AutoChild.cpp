/*
 * Stores the plan to play and a non-owning pointer to the caller's log.
 */
#include "host/AutoChild.h"

#include "host/PlayLog.h"
#include "platform/Runtime.h"

namespace nuko {

void AutoChild::start(AutoChildPlan plan, PlayLog& log) {
  plan_ = std::move(plan);
  log_ = &log;
}

void AutoChild::update(Runtime& /*runtime*/) {}

}  // namespace nuko
