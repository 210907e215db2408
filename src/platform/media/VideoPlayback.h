#pragma once

#include <memory>

#include "platform/media/VideoBackend.h"
#include "platform/media/VideoClip.h"
#include "platform/scene/Component.h"

namespace nuko {

// Plays a video clip on its node. isPlaying is true from the first shown
// picture (headless: the frame after play) until the clip's length has
// passed or it is stopped. Deactivation stops it.
class VideoPlayback : public ComponentOf<VideoPlayback> {
 public:
  std::shared_ptr<const VideoClip> Clip;
  bool Loop = false;

  static void describe(ClassBuilder<VideoPlayback>& b);
  ~VideoPlayback() override;

  // Starts the clip from its beginning (restarting it if it plays).
  void play();
  void stop();
  bool isPlaying() const;
  VideoStreamId stream() const { return stream_; }
  // The picture to draw now, or null when nothing shows.
  const VideoPicture* picture() const;
  double clipLength() const { return Clip ? Clip->length() : 0.0; }

  void onDeactivated() override { stop(); }

 private:
  VideoStreamId stream_ = 0;
};

}  // namespace nuko
