#pragma once

#include <cstdint>

namespace nuko {

// The device's wall clock in local time, as ticks: 100-nanosecond units since
// 0001-01-01 00:00. It is outside the virtual clock, so nothing that a run
// must repeat exactly may depend on it.
int64_t localTicksNow();

}  // namespace nuko
