/*
 * Generates repeatable random numbers from four words of state. The ranged and unit draws all take
 * their bits from next(), so each draw moves the one shared sequence on.
 */
#include "platform/core/Random.h"

namespace nuko {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::reseed(uint64_t seed) {
  // splitmix advances the seed on each call, so the four words differ and are never all zero, a
  // state next() could not leave.
  for (auto& s : s_) s = splitmix(seed);
}

uint64_t Random::next() {
  uint64_t result = rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int32_t Random::range(int32_t low, int32_t high) {
  if (high <= low) return low;
  // Widened to 64 bits because high - low can exceed the int32_t range.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do {
    r = next();
  } while (r >= limit);
  return static_cast<int32_t>(low + static_cast<int64_t>(r % span));
}

float Random::range(float low, float high) {
  // 24 random bits over [0, 2^24] so that both ends can be drawn.
  uint64_t r = next() % ((1ULL << 24) + 1);
  float t = static_cast<float>(r) / static_cast<float>(1ULL << 24);
  return low + (high - low) * t;
}

double Random::unit() {
  // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so 1 is never
  // reached.
  return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace nuko
