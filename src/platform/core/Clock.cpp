#include "platform/core/Clock.h"

#include <cmath>

namespace nuko {

void Clock::beginFrame(int64_t unscaledDeltaNs) {
  ++frameCount_;
  unscaledDeltaNs_ = unscaledDeltaNs;
  unscaledNs_ += unscaledDeltaNs;
  if (timeScale_ == 1.0) {
    scaledDeltaNs_ = unscaledDeltaNs;
  } else {
    // Carry the fraction of a nanosecond so scaled time does not drift.
    double exact = static_cast<double>(unscaledDeltaNs) * timeScale_ + scaledRemainder_;
    double whole = std::floor(exact);
    scaledRemainder_ = exact - whole;
    scaledDeltaNs_ = static_cast<int64_t>(whole);
  }
  scaledNs_ += scaledDeltaNs_;
}

}  // namespace nuko
