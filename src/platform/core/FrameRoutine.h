#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace nuko {

using RoutineId = uint64_t;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, ScaledSeconds, UnscaledSeconds };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
};

// A routine a component starts and the runtime resumes: a C++20 coroutine
// that yields what it waits on (`co_await nextFrame()`, `co_await
// waitSeconds(1.5)`). Move-only; the handle frees the coroutine frame.
class FrameRoutine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    FrameRoutine get_return_object() {
      return FrameRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  FrameRoutine() = default;
  explicit FrameRoutine(Handle h) : handle_(h) {}
  FrameRoutine(FrameRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  FrameRoutine& operator=(FrameRoutine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  FrameRoutine(const FrameRoutine&) = delete;
  FrameRoutine& operator=(const FrameRoutine&) = delete;
  ~FrameRoutine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs up to the next wait; returns false once the routine has ended.
  bool resume() {
    if (done()) return false;
    handle_.resume();
    return !handle_.done();
  }
  const RoutineWait& wait() const { return handle_.promise().wait; }
  std::exception_ptr error() const { return handle_ ? handle_.promise().error : nullptr; }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameRoutine::Handle h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
inline RoutineAwaiter nextFrame() {
  return {{RoutineWait::Kind::NextFrame, 0}};
}
// Resumes once `seconds` of scaled time have passed (at the earliest in the
// next frame, even for zero).
inline RoutineAwaiter waitSeconds(double seconds) {
  return {{RoutineWait::Kind::ScaledSeconds, seconds}};
}
inline RoutineAwaiter waitUnscaledSeconds(double seconds) {
  return {{RoutineWait::Kind::UnscaledSeconds, seconds}};
}

}  // namespace nuko
