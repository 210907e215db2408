#pragma once

// Reflection: every component, data asset and record declares its authored
// fields and its operations by name once, in a static `describe` function
// next to its code. Scene loading, calls by name, scene events, timed calls,
// tween callbacks and the authoring tools all go through that declaration.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/EnumEntry.h"
#include "platform/core/Name.h"
#include "platform/core/Value.h"

namespace nuko {

class Component;
class ClassInfo;
class LoadContext;
class Log;

using Json = nlohmann::json;

// Base of everything built from authored data by kind name.
class Reflected {
 public:
  Reflected() = default;
  Reflected(const Reflected&) = delete;
  Reflected& operator=(const Reflected&) = delete;
  virtual ~Reflected() = default;
  virtual const ClassInfo& classInfo() const = 0;
  // Called once all authored fields and references of the object are set.
  virtual void onFieldsLoaded() {}
};

// What the authoring tools show beside a field.
struct FieldMeta {
  std::string help;
  float helpHeight = 0;
  std::string header;
  bool readOnly = false;
  bool hidden = false;
  // A reference that a scene must set; a scene without it fails to load.
  bool required = false;
};

template <class Owner>
struct FieldEntry {
  std::string name;
  std::string typeName;
  FieldMeta meta;
  std::function<bool(Owner&, const Json&, LoadContext&)> read;
  std::function<Json(const Owner&)> write;
  // For required fields: whether the reference is set.
  std::function<bool(const Owner&)> isSet;
};

// One operation callable by name, with up to two parameters.
struct MethodInfo {
  Name name;
  uint8_t arity = 0;
  std::array<ValueKind, 2> params{ValueKind::None, ValueKind::None};
  // Returns false when an argument does not fit; the call is then skipped.
  bool (*invoke)(Component&, std::span<const Value>) = nullptr;
  // For an operation of one float parameter: the call without a Value in
  // between (per-frame tween updates).
  void (*invokeFloat)(Component&, float) = nullptr;
  std::string signature() const;
};

enum class CallStatus { NotFound, Called, ArgumentMismatch };

class ClassInfo {
 public:
  const std::string& name() const { return name_; }
  Name kind() const { return kind_; }
  const ClassInfo* base() const { return base_; }
  bool isA(const ClassInfo& other) const;
  bool isComponent() const { return isComponent_; }
  bool wantsFrame() const { return wantsFrame_; }
  bool wantsFixedStep() const { return wantsFixedStep_; }

  const std::vector<FieldEntry<Reflected>>& fields() const { return fields_; }
  const FieldEntry<Reflected>* field(std::string_view name) const;
  const std::vector<MethodInfo>& methods() const { return methods_; }
  const std::vector<const ClassInfo*>& requiredComponents() const { return required_; }

  // Whether any operation has this name. Constant time: names index a table.
  bool hasMethod(Name name) const {
    uint32_t id = name.id();
    if (id >= slotCount_) return false;
    const auto& s = slots_[id];
    return s[0] || s[1] || s[2];
  }
  // The overload to call with `argc` arguments: the exact count, or one with
  // no parameter (the arguments are then dropped).
  const MethodInfo* resolve(Name name, size_t argc) const {
    uint32_t id = name.id();
    if (id >= slotCount_) return nullptr;
    const auto& s = slots_[id];
    const MethodInfo* m = argc < 3 ? s[argc] : nullptr;
    return m || argc == 0 ? m : s[0];
  }

  bool canCreate() const { return static_cast<bool>(factory_); }
  std::unique_ptr<Reflected> create() const { return factory_ ? factory_() : nullptr; }

  static const ClassInfo* find(std::string_view kindName);
  static std::vector<const ClassInfo*> all();

  // Builders only.
  void setName(std::string name);
  void inheritFrom(const ClassInfo& base);
  void addMethod(MethodInfo method);
  void addRequired(const ClassInfo& component) { required_.push_back(&component); }
  std::vector<FieldEntry<Reflected>>& mutableFields() { return fields_; }
  void finish();
  void setFlags(bool component, bool frame, bool fixed) {
    isComponent_ = component;
    wantsFrame_ = frame;
    wantsFixedStep_ = fixed;
  }
  void setFactory(std::function<std::unique_ptr<Reflected>()> f) { factory_ = std::move(f); }

 private:
  std::string name_;
  Name kind_;
  const ClassInfo* base_ = nullptr;
  bool isComponent_ = false;
  bool wantsFrame_ = false;
  bool wantsFixedStep_ = false;
  std::vector<FieldEntry<Reflected>> fields_;
  std::vector<MethodInfo> methods_;
  // By name id, the overload of each arity. The count is kept beside the
  // table: a call by name need not divide to learn it.
  std::vector<std::array<const MethodInfo*, 3>> slots_;
  uint32_t slotCount_ = 0;
  std::vector<const ClassInfo*> required_;
  std::function<std::unique_ptr<Reflected>()> factory_;
};

// Calls `name` on one component. Logs (to `log`, when given) and skips the
// call when an argument does not fit.
CallStatus callMethod(Component& component, Name name, std::span<const Value> args, Log* log);
// The same with the class already known (the hot path of broadcasts).
CallStatus callMethod(Component& component, const ClassInfo& info, Name name,
                      std::span<const Value> args, Log* log);
template <class M>
struct FieldCodec;  // defined in platform/scene/FieldCodec.h

template <class T>
const ClassInfo& classInfoOf();

namespace detail {

template <class T, class = void>
struct BaseOf {
  using type = void;
};
template <class T>
struct BaseOf<T, std::void_t<typename T::BaseType>> {
  using type = typename T::BaseType;
};

template <auto F, class C, class... A, size_t... I>
bool invokeWith(Component& self, std::span<const Value> args, std::index_sequence<I...>) {
  std::tuple<std::decay_t<A>...> values;
  if constexpr (sizeof...(A) > 0) {
    if (!(ValueTraits<std::decay_t<A>>::from(args[I], std::get<I>(values)) && ...)) return false;
  }
  (static_cast<C&>(self).*F)(std::get<I>(values)...);
  return true;
}

template <auto F, class C, class... A>
bool invokeMethod(Component& self, std::span<const Value> args) {
  return invokeWith<F, C, A...>(self, args, std::index_sequence_for<A...>{});
}

template <auto F, class C>
void invokeWithFloat(Component& self, float value) {
  (static_cast<C&>(self).*F)(value);
}

template <class... A>
MethodInfo describeParams() {
  static_assert(sizeof...(A) <= 2, "operations take at most two parameters");
  MethodInfo m;
  m.arity = sizeof...(A);
  size_t i = 0;
  ((m.params[i++] = ValueTraits<std::decay_t<A>>::kind), ...);
  return m;
}

}  // namespace detail

// The builder handed to `T::describe` for components and data assets.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  ClassBuilder& kind(std::string name) {
    info_.setName(std::move(name));
    return *this;
  }

  template <class M, class C>
  ClassBuilder& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldEntry<Reflected> e;
    e.name = std::move(name);
    e.typeName = FieldCodec<M>::typeName();
    e.read = [member](Reflected& o, const Json& j, LoadContext& ctx) {
      return FieldCodec<M>::read(static_cast<T&>(o).*member, j, ctx);
    };
    e.write = [member](const Reflected& o) {
      return FieldCodec<M>::write(static_cast<const T&>(o).*member);
    };
    e.isSet = [member](const Reflected& o) {
      if constexpr (requires(const M& m) { static_cast<bool>(m); }) {
        return static_cast<bool>(static_cast<const T&>(o).*member);
      } else {
        (void)member;  // a field of a type with no "empty" reads as set
        return true;
      }
    };
    info_.mutableFields().push_back(std::move(e));
    return *this;
  }
  ClassBuilder& help(std::string text, float height = 0) {
    last().help = std::move(text);
    last().helpHeight = height;
    return *this;
  }
  ClassBuilder& header(std::string text) {
    last().header = std::move(text);
    return *this;
  }
  ClassBuilder& readOnly() {
    last().readOnly = true;
    return *this;
  }
  ClassBuilder& hidden() {
    last().hidden = true;
    return *this;
  }
  ClassBuilder& required() {
    last().required = true;
    return *this;
  }

  // Another component that must sit on the same node.
  template <class C>
  ClassBuilder& needs() {
    info_.addRequired(classInfoOf<C>());
    return *this;
  }

  // An operation by name: `method<&T::PlayTween>("PlayTween")`.
  template <auto F>
  ClassBuilder& method(std::string_view name) {
    add<F>(name, F);
    return *this;
  }

 private:
  FieldMeta& last() { return info_.mutableFields().back().meta; }

  template <auto F, class C, class R, class... A>
  void add(std::string_view name, R (C::*)(A...)) {
    addImpl<F, C, A...>(name);
  }
  template <auto F, class C, class R, class... A>
  void add(std::string_view name, R (C::*)(A...) const) {
    addImpl<F, C, A...>(name);
  }
  template <auto F, class C, class R, class... A>
  void add(std::string_view name, R (C::*)(A...) noexcept) {
    addImpl<F, C, A...>(name);
  }
  template <auto F, class C, class... A>
  void addImpl(std::string_view name) {
    static_assert(std::is_base_of_v<Component, C>, "operations by name belong to components");
    MethodInfo m = detail::describeParams<A...>();
    m.name = Name(name);
    m.invoke = &detail::invokeMethod<F, C, A...>;
    if constexpr (sizeof...(A) == 1 && (std::is_same_v<std::decay_t<A>, float> && ...)) {
      m.invokeFloat = &detail::invokeWithFloat<F, C>;
    }
    info_.addMethod(m);
  }

  ClassInfo& info_;
};

// Nested value records (for example an entry of a sound bank) declare their
// fields the same way, with `static void describe(RecordBuilder<R>&)`.
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<FieldEntry<R>>& fields) : fields_(fields) {}

  template <class M, class C>
  RecordBuilder& field(std::string name, M C::*member) {
    FieldEntry<R> e;
    e.name = std::move(name);
    e.typeName = FieldCodec<M>::typeName();
    e.read = [member](R& o, const Json& j, LoadContext& ctx) {
      return FieldCodec<M>::read(o.*member, j, ctx);
    };
    e.write = [member](const R& o) { return FieldCodec<M>::write(o.*member); };
    e.isSet = [](const R&) { return true; };
    fields_.push_back(std::move(e));
    return *this;
  }
  RecordBuilder& readOnly() {
    fields_.back().meta.readOnly = true;
    return *this;
  }
  RecordBuilder& hidden() {
    fields_.back().meta.hidden = true;
    return *this;
  }
  RecordBuilder& help(std::string text, float height = 0) {
    fields_.back().meta.help = std::move(text);
    fields_.back().meta.helpHeight = height;
    return *this;
  }

 private:
  std::vector<FieldEntry<R>>& fields_;
};

template <class R>
concept DescribedRecord = requires(RecordBuilder<R>& b) {
  R::describe(b);
};

template <DescribedRecord R>
const std::vector<FieldEntry<R>>& recordFields() {
  static const std::vector<FieldEntry<R>> fields = [] {
    std::vector<FieldEntry<R>> f;
    RecordBuilder<R> b(f);
    R::describe(b);
    return f;
  }();
  return fields;
}

namespace detail {
void registerClass(const ClassInfo& info);

template <class T>
ClassInfo* buildClassInfo() {
  auto* info = new ClassInfo();  // lives for the whole process, like the class
  using Base = typename BaseOf<T>::type;
  if constexpr (!std::is_void_v<Base> &&
                requires { Base::describe(std::declval<ClassBuilder<Base>&>()); }) {
    info->inheritFrom(classInfoOf<Base>());
  }
  constexpr bool isComponent = std::is_base_of_v<Component, T>;
  if constexpr (isComponent) {
    using Plain = void (Component::*)();
    info->setFlags(true, !std::is_same_v<decltype(&T::onFrame), Plain>,
                   !std::is_same_v<decltype(&T::onFixedStep), Plain>);
  }
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info->setFactory([] { return std::unique_ptr<Reflected>(new T()); });
  }
  ClassBuilder<T> builder(*info);
  T::describe(builder);
  info->finish();
  registerClass(*info);
  return info;
}
}  // namespace detail

template <class T>
const ClassInfo& classInfoOf() {
  static const ClassInfo* info = detail::buildClassInfo<T>();
  return *info;
}

// Makes a kind known by its name, so that scenes can name it before any code
// has used it. Each layer calls it for its kinds in its registration function
// (registerRuntimeTypes(), registerAppTypes()); calling it again does nothing.
template <class T>
bool registerKind() {
  (void)classInfoOf<T>();
  return true;
}

}  // namespace nuko
