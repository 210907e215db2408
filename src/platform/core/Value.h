#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace nuko {

class Value;
using ValueList = std::vector<Value>;
// Lists are shared read-only: a scheduled call refers to its argument array
// without copying it on every hand-over.
using ValueListPtr = std::shared_ptr<const ValueList>;

enum class ValueKind : uint8_t { None, Bool, Int, Float, String, Vec2, Vec3, Color, List };

const char* valueKindName(ValueKind kind);

// The argument of a call by name: nothing, or one value of a small closed set
// of types.
class Value {
 public:
  Value() = default;
  Value(bool v) : v_(v) {}                        // NOLINT: implicit by design
  Value(int32_t v) : v_(v) {}                     // NOLINT
  Value(float v) : v_(v) {}                       // NOLINT
  Value(double v) : v_(static_cast<float>(v)) {}  // NOLINT
  Value(std::string v) : v_(std::move(v)) {}      // NOLINT
  Value(const char* v) : v_(std::string(v)) {}    // NOLINT
  Value(Vec2 v) : v_(v) {}                        // NOLINT
  Value(Vec3 v) : v_(v) {}                        // NOLINT
  Value(Color v) : v_(v) {}                       // NOLINT
  Value(ValueListPtr v) : v_(std::move(v)) {}     // NOLINT
  template <class E>
  requires std::is_enum_v<E> Value(E e) : v_(static_cast<int32_t>(e)) {}  // NOLINT

  ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
  bool isNone() const { return kind() == ValueKind::None; }

  template <class T>
  const T* get() const {
    return std::get_if<T>(&v_);
  }

  std::string describe() const;
  friend bool operator==(const Value& a, const Value& b);

 private:
  std::variant<std::monostate, bool, int32_t, float, std::string, Vec2, Vec3, Color, ValueListPtr>
      v_;
};

// How a parameter of type T is filled from a Value. Widening from a whole
// number to a float is allowed (scene data writes 5 for 5.0); nothing else
// converts.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
  static constexpr ValueKind kind = ValueKind::Bool;
  static bool from(const Value& v, bool& out) {
    if (auto* p = v.get<bool>()) return out = *p, true;
    return false;
  }
};
template <>
struct ValueTraits<int32_t> {
  static constexpr ValueKind kind = ValueKind::Int;
  static bool from(const Value& v, int32_t& out) {
    if (auto* p = v.get<int32_t>()) return out = *p, true;
    return false;
  }
};
template <>
struct ValueTraits<float> {
  static constexpr ValueKind kind = ValueKind::Float;
  static bool from(const Value& v, float& out) {
    if (auto* p = v.get<float>()) return out = *p, true;
    if (auto* p = v.get<int32_t>()) return out = static_cast<float>(*p), true;
    return false;
  }
};
template <>
struct ValueTraits<std::string> {
  static constexpr ValueKind kind = ValueKind::String;
  static bool from(const Value& v, std::string& out) {
    if (auto* p = v.get<std::string>()) return out = *p, true;
    return false;
  }
};
template <class T>
requires(std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
         std::is_same_v<T, Color>) struct ValueTraits<T> {
  static constexpr ValueKind kind = std::is_same_v<T, Vec2>   ? ValueKind::Vec2
                                    : std::is_same_v<T, Vec3> ? ValueKind::Vec3
                                                              : ValueKind::Color;
  static bool from(const Value& v, T& out) {
    if (auto* p = v.get<T>()) return out = *p, true;
    return false;
  }
};
template <>
struct ValueTraits<ValueListPtr> {
  static constexpr ValueKind kind = ValueKind::List;
  static bool from(const Value& v, ValueListPtr& out) {
    if (auto* p = v.get<ValueListPtr>()) return out = *p, true;
    return false;
  }
};
// A parameter of type Value takes whatever it is given.
template <>
struct ValueTraits<Value> {
  static constexpr ValueKind kind = ValueKind::None;
  static bool from(const Value& v, Value& out) { return out = v, true; }
};
template <class E>
requires std::is_enum_v<E>
struct ValueTraits<E> {
  static constexpr ValueKind kind = ValueKind::Int;
  static bool from(const Value& v, E& out) {
    if (auto* p = v.get<int32_t>()) return out = static_cast<E>(*p), true;
    return false;
  }
};

// Whether a value of kind `given` can fill a parameter of kind `wanted`.
bool valueKindFits(ValueKind wanted, ValueKind given);

}  // namespace nuko
