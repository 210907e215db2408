#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nuko {

// An interned name. Text is hashed once, when the name is made (scene load,
// class registration); afterwards names compare and hash as integers. The
// text stays available for messages.
class Name {
 public:
  Name() = default;
  explicit Name(std::string_view text);
  Name(const char* text) : Name(std::string_view(text)) {}  // NOLINT: literals read naturally

  uint32_t id() const { return id_; }
  bool empty() const { return id_ == 0; }
  const std::string& str() const;

  friend bool operator==(Name, Name) = default;
  friend auto operator<=>(Name, Name) = default;

  // Number of names interned so far (ids are 1..count).
  static uint32_t count();

 private:
  uint32_t id_ = 0;
};

}  // namespace nuko

template <>
struct std::hash<nuko::Name> {
  size_t operator()(nuko::Name n) const noexcept { return n.id(); }
};
