#pragma once

#include <cstdint>

namespace nuko {

// The runtime clock. Time is counted in whole nanoseconds so that a run on
// the virtual clock is exact and repeatable (one second of 25 frames is one
// second, not 0.99999). Every value read out is in seconds.
class Clock {
 public:
  static constexpr int64_t kFixedStepNs = 20'000'000;  // 0.02 s
  static constexpr int kDefaultFrameRate = 60;

  // Scaled time; inside a fixed step it is the time of that step.
  double time() const { return toSeconds(inFixedStep_ ? fixedNs_ : scaledNs_); }
  double unscaledTime() const { return toSeconds(unscaledNs_); }
  // The last frame's duration, scaled by the time scale.
  double deltaTime() const { return toSeconds(inFixedStep_ ? kFixedStepNs : scaledDeltaNs_); }
  double unscaledDeltaTime() const { return toSeconds(unscaledDeltaNs_); }
  // The frame's deltas in whole nanoseconds, for exact accumulation.
  int64_t deltaNs() const { return scaledDeltaNs_; }
  int64_t unscaledDeltaNs() const { return unscaledDeltaNs_; }
  double fixedDeltaTime() const { return toSeconds(kFixedStepNs); }
  uint64_t frameCount() const { return frameCount_; }

  double timeScale() const { return timeScale_; }
  void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // Frames per second the host paces itself to; 0 or less means the default.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int effectiveFrameRate() const {
    return targetFrameRate_ > 0 ? targetFrameRate_ : kDefaultFrameRate;
  }
  int vSyncCount() const { return vSyncCount_; }
  void setVSyncCount(int count) { vSyncCount_ = count; }

  // Host side: begins a frame of the given real length (the virtual clock
  // passes 1 / frame rate).
  void beginFrame(int64_t unscaledDeltaNs);
  int64_t frameIntervalNs() const { return 1'000'000'000LL / effectiveFrameRate(); }
  // Runs the fixed steps due up to the scaled time of this frame.
  template <class F>
  void runFixedSteps(F&& step) {
    while (fixedNs_ + kFixedStepNs <= scaledNs_) {
      fixedNs_ += kFixedStepNs;
      inFixedStep_ = true;
      step();
      inFixedStep_ = false;
    }
  }

 private:
  static double toSeconds(int64_t ns) { return static_cast<double>(ns) / 1e9; }

  int64_t unscaledNs_ = 0;
  int64_t scaledNs_ = 0;
  int64_t fixedNs_ = 0;
  int64_t unscaledDeltaNs_ = 0;
  int64_t scaledDeltaNs_ = 0;
  double scaledRemainder_ = 0;
  uint64_t frameCount_ = 0;
  double timeScale_ = 1.0;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  bool inFixedStep_ = false;
};

}  // namespace nuko
