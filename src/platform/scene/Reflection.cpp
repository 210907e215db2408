/*
 * Keeps the process-wide table of class descriptions by kind name, and carries out calls by name
 * on components. A ClassInfo is filled in order: inherited members, then its own name, fields and
 * methods, then finish(), which builds the table that callMethod() reads through resolve().
 * Registering and looking up share one lock, while a finished ClassInfo is read without it.
 */
#include "platform/scene/Reflection.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace nuko {

namespace {
std::map<std::string, const ClassInfo*, std::less<>>& classRegistry() {
  // Built on first use, so it is ready however early a class registers.
  static std::map<std::string, const ClassInfo*, std::less<>> r;
  return r;
}
// A class first used in code registers itself then, possibly while runtimes
// on other threads look kinds up.
std::mutex& registryLock() {
  static std::mutex m;
  return m;
}
}  // namespace

std::string MethodInfo::signature() const {
  std::string s = name.str() + "(";
  for (size_t i = 0; i < arity; ++i) {
    if (i) s += ", ";
    s += params[i] == ValueKind::None ? "any" : valueKindName(params[i]);
  }
  return s + ")";
}

// Compares addresses, which works because classInfoOf() makes one ClassInfo per class; a class
// counts as its own kind.
bool ClassInfo::isA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base_) {
    if (c == &other) return true;
  }
  return false;
}

const FieldEntry<Reflected>* ClassInfo::field(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

void ClassInfo::setName(std::string name) {
  name_ = std::move(name);
  kind_ = Name(name_);
}

// Overwrites all three lists with copies of the base's, so it must run before the class adds
// anything of its own. The flags and the factory are not taken over.
void ClassInfo::inheritFrom(const ClassInfo& base) {
  base_ = &base;
  fields_ = base.fields_;
  methods_ = base.methods_;
  required_ = base.required_;
}

void ClassInfo::addMethod(MethodInfo method) {
  // A derived class may redeclare an operation: the newer one replaces it.
  for (auto& m : methods_) {
    if (m.name == method.name && m.arity == method.arity) {
      m = method;
      return;
    }
  }
  methods_.push_back(method);
}

void ClassInfo::finish() {
  uint32_t maxId = 0;
  for (const auto& m : methods_) maxId = std::max(maxId, m.name.id());
  // Ids index the rows directly: a highest id of 7 needs 8 rows, and hasMethod() and resolve()
  // turn away id 8 and above.
  slots_.assign(methods_.empty() ? 0 : maxId + 1, {nullptr, nullptr, nullptr});
  // These point into methods_, so adding a method afterwards could leave them dangling.
  for (const auto& m : methods_) slots_[m.name.id()][m.arity] = &m;
  slotCount_ = static_cast<uint32_t>(slots_.size());
}

const ClassInfo* ClassInfo::find(std::string_view kindName) {
  std::lock_guard<std::mutex> guard(registryLock());
  auto& r = classRegistry();
  auto it = r.find(kindName);
  return it == r.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassInfo::all() {
  std::lock_guard<std::mutex> guard(registryLock());
  std::vector<const ClassInfo*> out;
  for (auto& [name, info] : classRegistry()) out.push_back(info);
  return out;
}

void detail::registerClass(const ClassInfo& info) {
  std::lock_guard<std::mutex> guard(registryLock());
  // Only the pointer is kept, so the ClassInfo must outlive the table; a later class of the same
  // name takes the entry over.
  classRegistry()[info.name()] = &info;
}

namespace {
// " on node \"Root/Label\", called by the scene event at ...": where the
// failed call went and what made it.
std::string callContext(Component& component) {
  std::string out = fmt::format(" on node \"{}\"", component.node().path());
  Runtime* rt = component.node().runtime();
  if (!rt) rt = Runtime::currentOrNull();
  if (rt && rt->callOrigin()) out += ", called by " + rt->callOrigin()->describe();
  return out;
}
}  // namespace

CallStatus callMethod(Component& component, Name name, std::span<const Value> args, Log* log) {
  return callMethod(component, component.classInfo(), name, args, log);
}

CallStatus callMethod(Component& component, const ClassInfo& info, Name name,
                      std::span<const Value> args, Log* log) {
  const MethodInfo* m = info.resolve(name, args.size());
  if (!m) {
    if (log && info.hasMethod(name)) {
      log->error(fmt::format("{}.{}: no overload takes {} argument(s); call skipped{}", info.name(),
                             name.str(), args.size(), callContext(component)));
      return CallStatus::ArgumentMismatch;
    }
    return CallStatus::NotFound;
  }
  // Every argument is converted before the operation runs, so a misfit in the second leaves the
  // component untouched.
  if (!m->invoke(component, args)) {
    if (log) {
      std::string given;
      for (size_t i = 0; i < args.size(); ++i) {
        if (i) given += ", ";
        given += valueKindName(args[i].kind());
      }
      log->error(fmt::format("{}.{} cannot take ({}); call skipped{}", info.name(), m->signature(),
                             given, callContext(component)));
    }
    return CallStatus::ArgumentMismatch;
  }
  return CallStatus::Called;
}

}  // namespace nuko
