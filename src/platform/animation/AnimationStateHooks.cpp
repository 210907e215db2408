/*
 * Turns the hooks authored on a state into objects, in two stages. Reading a spec checks its kind
 * and tries its fields on a throwaway hook, then keeps only the class and the JSON; instantiate
 * later builds a new hook from these for each controller that asks.
 */
#include "platform/animation/AnimationStateHooks.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {


void AnimationStateHooks::describe(ClassBuilder<AnimationStateHooks>& b) {
  b.kind("AnimationStateHooks");
}

const ClassInfo& AnimationStateHooks::classInfo() const {
  return classInfoOf<AnimationStateHooks>();
}

std::unique_ptr<AnimationStateHooks> AnimationHookSpec::instantiate(ResourceStore* store,
                                                                    std::string& error) const {
  if (!kind) {
    error = "a state hook without a kind";
    return nullptr;
  }
  // The static_cast relies on read having accepted only kinds derived from AnimationStateHooks.
  // Ownership passes straight from one unique_ptr to the other, so an early return below still
  // frees the hook.
  std::unique_ptr<Reflected> made = kind->create();
  std::unique_ptr<AnimationStateHooks> hook(static_cast<AnimationStateHooks*>(made.release()));
  LoadContext ctx(store, kind->name());
  if (!readFields(*hook, fields, ctx)) {
    error = ctx.error();
    return nullptr;
  }
  hook->onFieldsLoaded();
  return hook;
}

bool FieldCodec<AnimationHookSpec>::read(AnimationHookSpec& m, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) return ctx.fail("expected a state hook object with its \"kind\"");
  auto k = j.find("kind");
  if (k == j.end() || !k->is_string()) return ctx.fail("a state hook names its \"kind\"");
  std::string kind = k->get<std::string>();
  const ClassInfo* info = ClassInfo::find(kind);
  if (!info || !info->isA(classInfoOf<AnimationStateHooks>()) || !info->canCreate()) {
    LoadContext::Scope s(ctx, "kind");
    return ctx.fail("\"" + kind + "\" is not a kind of AnimationStateHooks");
  }
  // One trial hook checks the fields (and loads the assets they name) here,
  // where the error can point into the file.
  std::unique_ptr<Reflected> trial = info->create();
  // The object still holds "kind" here, which is no field of the hook, so it is named as an extra
  // key. The stored copy drops it, and write puts it back.
  if (!readFields(*trial, j, ctx, {"kind"})) return false;
  m.kind = info;
  m.fields = j;
  m.fields.erase("kind");
  return true;
}

Json FieldCodec<AnimationHookSpec>::write(const AnimationHookSpec& m) {
  Json out = m.fields;
  if (m.kind) out["kind"] = m.kind->name();
  return out;
}

}  // namespace nuko
