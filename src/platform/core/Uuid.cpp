/*
 * Builds a version 4 UUID from two 64-bit draws and prints it as 32 lower-case hex digits in five
 * groups.
 */
#include "platform/core/Uuid.h"

namespace nuko {

Uuid Uuid::random(Random& source) {
  Uuid u;
  // The order of the draws is fixed, hi before lo; swapping them would change the UUIDs of a
  // seeded run.
  uint64_t hi = source.next();
  uint64_t lo = source.next();
  for (int i = 0; i < 8; ++i) {
    u.bytes[i] = static_cast<uint8_t>(hi >> (56 - 8 * i));
    u.bytes[8 + i] = static_cast<uint8_t>(lo >> (56 - 8 * i));
  }
  u.bytes[6] = static_cast<uint8_t>((u.bytes[6] & 0x0f) | 0x40);  // version 4
  u.bytes[8] = static_cast<uint8_t>((u.bytes[8] & 0x3f) | 0x80);  // variant 10xx
  return u;
}

std::string Uuid::toString() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

}  // namespace nuko
