#pragma once

// How far two runs of 0xAARRGGBB pixels are apart: the largest difference
// in any channel of any pixel (255 when their lengths differ).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace nuko::test {

inline int largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int most = a.size() == b.size() ? 0 : 255;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    for (int shift : {0, 8, 16, 24}) {
      most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 255) -
                                     static_cast<int>((b[i] >> shift) & 255)));
    }
  }
  return most;
}

}  // namespace nuko::test
