#pragma once

#include <cstdint>
#include <optional>

namespace nuko {

// Local date and time in ticks: 100-nanosecond units since 0001-01-01 00:00
// of the proleptic Gregorian calendar, in the device's local time.
class LocalTicks {
 public:
  static constexpr int64_t kPerSecond = 10'000'000;

  // Now, from the wall clock and the local time zone (or the fixed value).
  static int64_t now();
  // A given local date and time; `hundredNs` adds the fraction of the second.
  static int64_t fromDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int64_t hundredNs = 0);
  // Pins now() to a value (tests, repeatable runs); nothing to unpin.
  static void setFixed(std::optional<int64_t> ticks);
};

}  // namespace nuko
