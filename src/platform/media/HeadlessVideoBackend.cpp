#include "platform/media/HeadlessVideoBackend.h"

#include <cmath>

#include "platform/media/VideoClip.h"

namespace nuko {

int64_t HeadlessVideoBackend::nowNs() const {
  return std::llround(clock_.unscaledTime() * 1e9);
}

VideoStreamId HeadlessVideoBackend::start(const VideoClip& clip, bool loop) {
  Stream s;
  s.startFrame = clock_.frameCount();
  s.startNs = nowNs();
  s.lengthNs = std::llround(clip.length() * 1e9);
  s.loop = loop && s.lengthNs > 0;
  VideoStreamId id = next_++;
  streams_[id] = s;
  return id;
}

bool HeadlessVideoBackend::isAlive(VideoStreamId stream) const {
  auto it = streams_.find(stream);
  if (it == streams_.end()) return false;
  return it->second.loop || nowNs() - it->second.startNs < it->second.lengthNs;
}

bool HeadlessVideoBackend::isPlaying(VideoStreamId stream) const {
  auto it = streams_.find(stream);
  // The first picture is decoded during the frame of the start and shown on
  // the next one.
  return it != streams_.end() && clock_.frameCount() > it->second.startFrame && isAlive(stream);
}

}  // namespace nuko
