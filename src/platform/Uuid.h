#pragma once

#include <array>
#include <cstdint>

#include "platform/Random.h"

namespace nuko {

// The 16 bytes of a random (version 4) UUID in their written order, drawn
// from the runtime's seedable source so that a seeded run repeats.
inline std::array<uint8_t, 16> randomUuidV4(Random& random) {
  std::array<uint8_t, 16> bytes{};
  uint64_t halves[2] = {random.next(), random.next()};
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(halves[i / 8] >> (8 * (i % 8)));
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  return bytes;
}

}  // namespace nuko
