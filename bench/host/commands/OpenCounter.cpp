/*
 * Wraps the C library's open and fopen families so that each call adds one to a shared atomic
 * total while counting is on, then goes on to the real function. The real address is looked up on
 * first use and kept in a function static. The total is never reset, so a caller reads it before
 * and after and takes the difference.
 */
#include "OpenCounter.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int64_t> gOpens{0};

template <class F>
F next(const char* name) {
  // RTLD_NEXT searches the libraries after this one; a plain lookup could find the wrapper itself
  // and recurse without end.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void note() {
  // Runs before the real call, so failed opens count too.
  if (gCounting.load(std::memory_order_relaxed)) gOpens.fetch_add(1, std::memory_order_relaxed);
}

int forwardOpen(const char* name, const char* path, int flags, va_list args) {
  using Open = int (*)(const char*, int, ...);
  static Open real = next<Open>(name);
  note();
  if (flags & (O_CREAT | O_TMPFILE)) return real(path, flags, va_arg(args, mode_t));
  return real(path, flags);
}
}  // namespace

// The executable's definitions come before the C library's for every
// library of the process, so these see the opens of libsndfile and ffmpeg.
extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int fd = forwardOpen("open", path, flags, args);
  va_end(args);
  return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int fd = forwardOpen("open64", path, flags, args);
  va_end(args);
  return fd;
}

extern "C" FILE* fopen(const char* path, const char* mode) {
  using Fopen = FILE* (*)(const char*, const char*);
  static Fopen real = next<Fopen>("fopen");
  note();
  return real(path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode) {
  using Fopen = FILE* (*)(const char*, const char*);
  static Fopen real = next<Fopen>("fopen64");
  note();
  return real(path, mode);
}

namespace nuko::bench {

void countOpens(bool on) {
  gCounting = on;
}

int64_t opensCounted() {
  return gOpens.load();
}

}  // namespace nuko::bench
