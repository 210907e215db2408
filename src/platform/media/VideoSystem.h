#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/media/VideoBackend.h"
#include "platform/scene/RuntimeSystem.h"

namespace nuko {

class Runtime;
class SceneNode;
class VideoClip;

// The runtime's video output, through a backend (headless unless a host sets
// another). Trace: "video started" and "video stopped" with the node, the
// clip's name and length; a video that ran to its end is reported at the end
// of that frame with "reason": "ended".
class VideoSystem : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;

  explicit VideoSystem(Runtime& runtime);
  ~VideoSystem() override;

  void setBackend(std::unique_ptr<VideoBackend> backend);
  VideoStreamId start(const VideoClip& clip, bool loop, const SceneNode& from);
  void stop(VideoStreamId stream);
  bool isPlaying(VideoStreamId stream) const { return stream != 0 && backend_->isPlaying(stream); }
  const VideoPicture* picture(VideoStreamId stream) {
    return stream != 0 ? backend_->picture(stream) : nullptr;
  }
  VideoBackend& backend() { return *backend_; }

  void update(Runtime& runtime) override;

 private:
  struct Shown {
    std::string node;
    std::string clip;
    double length = 0;
  };
  void report(const Shown& s, const char* reason);

  Runtime& runtime_;
  std::unique_ptr<VideoBackend> backend_;
  std::unordered_map<VideoStreamId, Shown> shown_;
};

}  // namespace nuko
