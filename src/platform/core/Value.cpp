/*
 * Names, compares and prints the values that calls by name carry. A value's kind is the index of
 * its variant, so ValueKind and the variant must list their types in the same order.
 */
#include "platform/core/Value.h"

#include <fmt/format.h>

namespace nuko {

const char* valueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None:
      return "nothing";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::String:
      return "string";
    case ValueKind::Vec2:
      return "vec2";
    case ValueKind::Vec3:
      return "vec3";
    case ValueKind::Color:
      return "color";
    case ValueKind::List:
      return "list";
  }
  return "?";
}

// Agrees with what the ValueTraits conversions accept: an Int fits a Float parameter, so 5 can
// stand for 5.0, but a Float does not fit an Int one.
bool valueKindFits(ValueKind wanted, ValueKind given) {
  if (wanted == ValueKind::None) return true;  // a Value parameter
  if (wanted == given) return true;
  return wanted == ValueKind::Float && given == ValueKind::Int;
}

std::string Value::describe() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int32_t i) const { return fmt::format("{}", i); }
    std::string operator()(float f) const { return fmt::format("{}", f); }
    std::string operator()(const std::string& s) const { return fmt::format("\"{}\"", s); }
    std::string operator()(Vec2 v) const { return fmt::format("({}, {})", v.x, v.y); }
    std::string operator()(Vec3 v) const { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
    std::string operator()(Color c) const {
      return fmt::format("rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a);
    }
    std::string operator()(const ValueListPtr& l) const {
      // A null list pointer prints as "list of 0", just like an empty list.
      return fmt::format("list of {}", l ? l->size() : 0);
    }
  };
  return std::visit(Visitor{}, v_);
}

bool operator==(const Value& a, const Value& b) {
  // Int 5 and Float 5.0 are unequal, although the Int would fit a Float parameter.
  if (a.kind() != b.kind()) return false;
  if (auto* la = a.get<ValueListPtr>()) {
    auto* lb = b.get<ValueListPtr>();
    // Lists compare by content, not by pointer. A null list equals another null one, but not an
    // empty list.
    if (!*la || !*lb) return *la == *lb;
    return **la == **lb;
  }
  return a.v_ == b.v_;
}

}  // namespace nuko
