#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/media/HeadlessVideoBackend.h"
#include "platform/media/VideoBackend.h"
#include "platform/scene/ResourceStore.h"
#include "window/VideoDecoder.h"

namespace nuko {

// Decodes the videos' pictures in time with the runtime clock: a stream
// shows the picture for its elapsed unscaled time since start (wrapping
// while it loops). Whether a stream is playing or alive is decided exactly
// as the headless backend decides it. A missing or unreadable file logs one
// line (once per clip) and shows nothing; the stream still runs its length.
class DeviceVideoBackend : public VideoBackend {
 public:
  // Video files are read from `content`, through its confined access.
  DeviceVideoBackend(const Clock& clock, Log& log, const ResourceStore& content)
      : clock_(clock), log_(log), content_(content), timekeeper_(clock) {}

  VideoStreamId start(const VideoClip& clip, bool loop) override;
  void stop(VideoStreamId stream) override;
  bool isPlaying(VideoStreamId stream) const override { return timekeeper_.isPlaying(stream); }
  bool isAlive(VideoStreamId stream) const override { return timekeeper_.isAlive(stream); }
  const VideoPicture* picture(VideoStreamId stream) override;

 private:
  struct Stream {
    std::unique_ptr<VideoDecoder> decoder;
    int64_t startNs = 0;
    int64_t lengthNs = 0;
    bool loop = false;
  };
  int64_t nowNs() const;
  void warn(const VideoClip& clip, const std::string& why);

  const Clock& clock_;
  Log& log_;
  const ResourceStore& content_;
  HeadlessVideoBackend timekeeper_;
  std::unordered_map<VideoStreamId, Stream> streams_;
  std::unordered_set<std::string> warned_;  // clip names
};

}  // namespace nuko
