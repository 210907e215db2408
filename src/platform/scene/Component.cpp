/*
 * Forwards a component's requests to its node and runtime, which hold the timers, routines and
 * log. The runtime is the node's when it has one and otherwise the current one, so a component
 * without a node can still reach one.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Runtime.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

Component::~Component() {
  // With no runtime left at all, there is nothing to notify.
  if (Runtime* rt = node_ && node_->runtime() ? node_->runtime() : Runtime::currentOrNull()) {
    rt->componentGone(*this);
  }
}

Runtime& Component::runtime() const {
  if (node_ && node_->runtime()) return *node_->runtime();
  return Runtime::current();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without a node just the flag changes.
  if (node_) node_->updateComponentState(*this);
}

void Component::timedCall(Name method, double delaySeconds, double intervalSeconds) {
  runtime().scheduleCall(*this, method, delaySeconds, intervalSeconds);
}
void Component::cancelTimedCall(Name method) {
  runtime().cancelCalls(*this, method);
}
void Component::cancelTimedCalls() {
  // No name stands for all timed calls of this component.
  runtime().cancelCalls(*this, std::nullopt);
}
bool Component::hasTimedCall(Name method) const {
  return runtime().hasCall(*this, method);
}

RoutineId Component::startRoutine(FrameRoutine routine) {
  return runtime().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
  runtime().stopRoutine(*this, id);
}
void Component::stopRoutines() {
  runtime().stopRoutine(*this, std::nullopt);
}

Log* Component::callLog() const {
  if (node_ && node_->runtime()) return &node_->runtime()->log();
  Runtime* rt = Runtime::currentOrNull();
  return rt ? &rt->log() : nullptr;
}

CallStatus Component::callFailed(const ClassInfo& info, Name method, std::span<const Value> args) {
  // An unknown name gives NotFound without a log entry; a known one is tried once more through
  // callMethod, this time with the log.
  if (!info.resolve(method, args.size()) && !info.hasMethod(method)) return CallStatus::NotFound;
  return callMethod(*this, info, method, args, callLog());
}

bool Component::sendToNode(Name method, Value arg) const {
  // Call this on an attached component, as node_ is dereferenced directly.
  return node_->callByName(method, arg);
}

}  // namespace nuko
