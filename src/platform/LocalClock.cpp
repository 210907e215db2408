/*
 * Adds up the ticks from year 1 to 1970, the ticks since then and the current offset from UTC, so
 * the result jumps when the local offset changes.
 */
#include "platform/LocalClock.h"

#include <chrono>
#include <ctime>

namespace nuko {

int64_t localTicksNow() {
  // Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
  constexpr int64_t kEpochTicks = 719162LL * 86400LL * 10'000'000LL;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  int64_t sinceEpoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
  // The offset is in seconds: one hour east of UTC adds 3600 * 10,000,000 ticks.
  return kEpochTicks + sinceEpoch + static_cast<int64_t>(local.tm_gmtoff) * 10'000'000LL;
}

}  // namespace nuko
