#pragma once

#include <cstdint>
#include <vector>

namespace nuko {

class VideoClip;

using VideoStreamId = uint64_t;  // 0 is none

// One decoded picture of a stream: rows top to bottom, 4 bytes a pixel
// (R, G, B, A). `version` changes whenever the picture does, so a drawer
// uploads it again only then.
struct VideoPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint64_t version = 0;
};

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
  // The picture to show now, or null (headless, not showing yet, unreadable
  // file). Valid until the next call on the backend.
  virtual const VideoPicture* picture(VideoStreamId) { return nullptr; }
};

}  // namespace nuko
