#pragma once

#include <cstdint>

namespace nuko {

// The one seedable source of random numbers of the runtime (xoshiro256**,
// seeded through splitmix64), so that a seeded run repeats exactly.
class Random {
 public:
  explicit Random(uint64_t seed = 0x6e756b6fULL) { reseed(seed); }
  void reseed(uint64_t seed);

  uint64_t next();
  // Uniform whole number in [low, high); `low` when the range is empty.
  int32_t range(int32_t low, int32_t high);
  // Uniform real number in [low, high], both ends included.
  float range(float low, float high);
  // Uniform in [0, 1).
  double unit();

 private:
  uint64_t s_[4] = {};
};

}  // namespace nuko
