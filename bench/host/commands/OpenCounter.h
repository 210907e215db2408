#pragma once

#include <cstdint>

namespace nuko::bench {

// Counts the files the process opens (open, open64, fopen) while counting
// is on; off, the wrappers only forward.
void countOpens(bool on);
int64_t opensCounted();

}  // namespace nuko::bench
