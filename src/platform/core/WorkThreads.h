#pragma once

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace nuko {

// How many threads a machine-wide task takes by default: the cores this
// process may run on (as `nproc` counts them: a container or `taskset` may
// give it fewer than the machine has), at most 8 (beyond that the kernel's
// locks on one process's files and memory cost more than the threads win).
inline unsigned defaultWorkThreads() {
  unsigned cores = std::thread::hardware_concurrency();
#ifdef __linux__
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    cores = static_cast<unsigned>(CPU_COUNT(&allowed));
  }
#endif
  return std::clamp(cores, 1u, 8u);
}

// Runs `work(i)` once for each i in [0, count): on the calling thread and
// on up to `threads - 1` more, one thread for each `itemsPerThread` items
// at most (a thread costs more to start than a few small items take).
// Items are taken in order as threads come free; `work` must be safe to
// run on many threads at once.
template <class Work>
void forEachOnThreads(size_t count, unsigned threads, Work&& work, size_t itemsPerThread = 1) {
  const size_t wanted =
      (count + std::max<size_t>(itemsPerThread, 1) - 1) / std::max<size_t>(itemsPerThread, 1);
  const size_t used = std::max<size_t>(1, std::min<size_t>(threads, wanted));
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < count;) work(i);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < used; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

}  // namespace nuko
