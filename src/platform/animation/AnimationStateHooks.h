#pragma once

#include <memory>
#include <string>

#include "platform/core/Name.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Reflection.h"

namespace nuko {

class AnimationController;
class ResourceStore;

// What a state hook is told about its state.
struct AnimationStateInfo {
  Name name;
  // Seconds of one pass.
  float length = 0;
  // 0 at entry, 1 at the end of the first pass, past 1 while the state
  // loops or holds at its end. A state of length 0 is at 1 from its first
  // update on.
  float normalizedTime = 0;
};

// An object attached to an animation state in data and told when the state
// is entered, updated (once per animation update while it is current) and
// exited. Each controller makes its own hooks from the authored fields, so a
// hook may keep state of its own. A hook reaches its node and the runtime
// through the controller.
//
//   class Chime : public AnimationStateHooksOf<Chime> {
//    public:
//     float at = 0;
//     static void describe(ClassBuilder<Chime>& b) { b.kind("Chime"); b.field("at", &Chime::at); }
//     void onStateUpdate(AnimationController& c, const AnimationStateInfo& s) override;
//   };
//   registerKind<Chime>();  // in the layer's registration function
class AnimationStateHooks : public Reflected {
 public:
  static void describe(ClassBuilder<AnimationStateHooks>& b);
  const ClassInfo& classInfo() const override;

  virtual void onStateEnter(AnimationController& /*controller*/,
                            const AnimationStateInfo& /*state*/) {}
  virtual void onStateUpdate(AnimationController& /*controller*/,
                             const AnimationStateInfo& /*state*/) {}
  virtual void onStateExit(AnimationController& /*controller*/,
                           const AnimationStateInfo& /*state*/) {}
};

template <class T, class Base = AnimationStateHooks>
class AnimationStateHooksOf : public Base {
 public:
  using BaseType = Base;
  const ClassInfo& classInfo() const override { return classInfoOf<T>(); }
};

// A hook as authored on a state: its kind and its fields, kept as data so
// that every controller makes fresh hooks from it.
struct AnimationHookSpec {
  const ClassInfo* kind = nullptr;
  Json fields = Json::object();

  // A new hook with the authored fields; nothing (with `error`) on failure.
  std::unique_ptr<AnimationStateHooks> instantiate(ResourceStore* store, std::string& error) const;
};

// Authored as {"kind": "SoundStateMachine", ...fields}. Reading makes one
// hook to check the kind and the fields, so a bad hook fails the load.
template <>
struct FieldCodec<AnimationHookSpec> {
  static std::string typeName() { return "state hook"; }
  static bool read(AnimationHookSpec& m, const Json& j, LoadContext& ctx);
  static Json write(const AnimationHookSpec& m);
};

}  // namespace nuko
