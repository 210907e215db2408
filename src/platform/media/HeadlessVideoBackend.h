#pragma once

#include <unordered_map>

#include "platform/core/Clock.h"
#include "platform/media/VideoBackend.h"

namespace nuko {

// Shows nothing: a video reports playing from the frame after the one in
// which it was started until its length of unscaled time has passed since
// that start.
class HeadlessVideoBackend : public VideoBackend {
 public:
  explicit HeadlessVideoBackend(const Clock& clock) : clock_(clock) {}
  VideoStreamId start(const VideoClip& clip, bool loop) override;
  void stop(VideoStreamId stream) override { streams_.erase(stream); }
  bool isPlaying(VideoStreamId stream) const override;
  bool isAlive(VideoStreamId stream) const override;

 private:
  struct Stream {
    uint64_t startFrame = 0;
    int64_t startNs = 0;
    int64_t lengthNs = 0;
    bool loop = false;
  };
  int64_t nowNs() const;

  const Clock& clock_;
  std::unordered_map<VideoStreamId, Stream> streams_;
  VideoStreamId next_ = 1;
};

}  // namespace nuko
