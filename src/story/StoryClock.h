#pragma once

#include <cmath>

namespace nuko::storyclock {

// Progress of a change that began at `started` and lasts `duration` seconds,
// read from the runtime clock at `now`. The clock counts whole nanoseconds,
// so the elapsed time is rounded back to them: a change of one second then
// reaches 1 exactly one second later, not one rounding error short of it.
// A duration of 0 or less (or not a number) is reached at once, so the
// change ends at its next step instead of dividing by zero.
inline double progress(double now, double started, float duration) {
  double elapsed = std::round((now - started) * 1e9) / 1e9;
  if (!(duration > 0)) return 1;
  return elapsed / static_cast<double>(duration);
}

}  // namespace nuko::storyclock
