#pragma once

#include <cstdint>

namespace nuko {

class VideoClip;

using VideoStreamId = uint64_t;  // 0 is none

// Where videos are decoded and shown. A stream is playing from its first
// shown picture until its length has passed (never ends while it loops) or
// it is stopped.
class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  virtual VideoStreamId start(const VideoClip& clip, bool loop) = 0;
  virtual void stop(VideoStreamId stream) = 0;
  virtual bool isPlaying(VideoStreamId stream) const = 0;
  // Started and not yet at its end or stopped (it may not show yet).
  virtual bool isAlive(VideoStreamId stream) const = 0;
};

}  // namespace nuko
