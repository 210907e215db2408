#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Random.h"

namespace nuko {

// A random (version 4) UUID, RFC 4122 layout.
struct Uuid {
  std::array<uint8_t, 16> bytes{};

  // Draws from the given source, so that a seeded run repeats its UUIDs.
  static Uuid random(Random& source);
  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower case.
  std::string toString() const;
  int version() const { return bytes[6] >> 4; }
  friend bool operator==(const Uuid&, const Uuid&) = default;
};

}  // namespace nuko
