#pragma once

#include <array>
#include <cstdint>

namespace nuko {

// The order of one frame, written once. Runtime::runFrame walks these phases
// in this order and nothing else decides it.
//
//   FirstFrame      onFirstFrame of every component that became active since
//                   the last frame (and of any activated while these run).
//                   A scene activated at the end of a frame has all of its
//                   nodes created and activated before any of them gets here.
//   FixedSteps      onFixedStep, once per 0.02 s of scaled time, catching up.
//   Input           pointer, back key and trigger deliveries.
//   Frame           onFrame of every active, enabled component.
//   TimedCalls      due timed calls, then routines whose wait is over.
//   Animation       animation controllers advance, state hooks and cues.
//   Tweens          the tweening engine advances and calls back.
//   EndOfFrame      pending scene activation, then destruction of nodes
//                   and components marked for it.
//
// Outside the frame, the lifecycle of one component is: onCreated (once,
// first of all, when it first exists in an active node), then onActivated /
// onDeactivated each time it or its node becomes active or inactive, then
// onFirstFrame once before its first onFrame.
enum class FramePhase : uint8_t {
  FirstFrame,
  FixedSteps,
  Input,
  Frame,
  TimedCalls,
  Animation,
  Tweens,
  EndOfFrame,
};

inline constexpr std::array<FramePhase, 8> kFramePhases{
    FramePhase::FirstFrame, FramePhase::FixedSteps, FramePhase::Input,  FramePhase::Frame,
    FramePhase::TimedCalls, FramePhase::Animation,  FramePhase::Tweens, FramePhase::EndOfFrame};

}  // namespace nuko
