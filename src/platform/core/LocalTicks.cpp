/*
 * Turns wall-clock time or a given date into a count of 100 ns ticks. Both paths count from the
 * same day, so their results can be compared and subtracted. A value pinned by setFixed is kept
 * per thread and takes the place of the clock in now() on that thread only.
 */
#include "platform/core/LocalTicks.h"

#include <chrono>
#include <ctime>


namespace nuko {

namespace {

thread_local std::optional<int64_t> gFixed;

// Days from 0001-01-01 to the given date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  using namespace std::chrono;
  auto days = sys_days(year(static_cast<int>(y)) / month(static_cast<unsigned>(m)) /
                       day(static_cast<unsigned>(d)))
                  .time_since_epoch()
                  .count();
  constexpr int64_t kUnixEpochFromYearOne = 719162;  // days from 0001-01-01 to 1970-01-01
  return days + kUnixEpochFromYearOne;
}

}  // namespace

void LocalTicks::setFixed(std::optional<int64_t> ticks) {
  gFixed = ticks;
}

// fromDateTime(1970, 1, 1) gives 719162 * 86400 * 10'000'000 = 621'355'968'000'000'000, the
// constant that now() starts from.
int64_t LocalTicks::fromDateTime(int year, int month, int day, int hour, int minute, int second,
                                 int64_t hundredNs) {
  int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return seconds * kPerSecond + hundredNs;
}

int64_t LocalTicks::now() {
  if (gFixed) return *gFixed;
  auto since = std::chrono::system_clock::now().time_since_epoch();
  int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  std::time_t secs = static_cast<std::time_t>(ns / 1'000'000'000);
  std::tm local{};
  localtime_r(&secs, &local);
  // Seconds east of UTC at this very instant, daylight saving included, so adding them turns UTC
  // into local time.
  int64_t offsetSeconds = local.tm_gmtoff;
  constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
  return kUnixEpochTicks + ns / 100 + offsetSeconds * kPerSecond;
}

}  // namespace nuko
