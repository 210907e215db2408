#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>

namespace nuko {

// Names and values of an enumeration, for scene files and the tools. An enum
// takes part by an `enumEntries(E)` function found next to it.
struct EnumEntry {
  const char* name;
  int32_t value;
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
  { enumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

}  // namespace nuko
