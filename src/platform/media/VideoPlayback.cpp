/*
 * Drives one video stream for a component by asking the runtime's VideoSystem to start, stop and
 * query it. The link between them is stream_, where 0 means no stream is held. It stays set after
 * a clip ends by itself, so later queries still go to the system.
 */
#include "platform/media/VideoPlayback.h"

#include "platform/media/VideoSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {


void VideoPlayback::describe(ClassBuilder<VideoPlayback>& b) {
  b.kind("VideoPlayback");
  b.field("Clip", &VideoPlayback::Clip);
  b.field("Loop", &VideoPlayback::Loop);
  b.method<&VideoPlayback::play>("Play");
  b.method<&VideoPlayback::stop>("Stop");
}

VideoPlayback::~VideoPlayback() {
  stop();
}

void VideoPlayback::play() {
  auto& video = runtime().system<VideoSystem>();
  if (stream_ != 0) video.stop(stream_);
  stream_ = Clip ? video.start(*Clip, Loop, node()) : 0;
}

void VideoPlayback::stop() {
  if (stream_ == 0) return;
  // The destructor also comes through here, when the node may have no runtime; without a current
  // one either, just stream_ is cleared.
  Runtime* rt = node().runtime() ? node().runtime() : Runtime::currentOrNull();
  if (VideoSystem* video = rt ? rt->findSystem<VideoSystem>() : nullptr) video->stop(stream_);
  stream_ = 0;
}

bool VideoPlayback::isPlaying() const {
  if (stream_ == 0) return false;
  VideoSystem* video = runtime().findSystem<VideoSystem>();
  return video && video->isPlaying(stream_);
}

const VideoPicture* VideoPlayback::picture() const {
  if (stream_ == 0) return nullptr;
  VideoSystem* video = runtime().findSystem<VideoSystem>();
  return video ? video->picture(stream_) : nullptr;
}

}  // namespace nuko
