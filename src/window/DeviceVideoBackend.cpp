/*
 * Each stream is kept twice under one id: a headless timekeeper decides whether it is playing, and
 * a map here holds its decoder and start time. picture() works out the moment from the clock at
 * each call, and a stream whose file failed still gets its entry, without a decoder.
 */
#include "window/DeviceVideoBackend.h"

#include <cmath>

#include "platform/media/VideoClip.h"

namespace nuko {

int64_t DeviceVideoBackend::nowNs() const {
  return std::llround(clock_.unscaledTime() * 1e9);
}

VideoStreamId DeviceVideoBackend::start(const VideoClip& clip, bool loop) {
  VideoStreamId id = timekeeper_.start(clip, loop);
  Stream s;
  s.startNs = nowNs();
  s.lengthNs = std::llround(clip.length() * 1e9);
  // A clip of zero length is not looped here, because picture() takes the elapsed time modulo the
  // length.
  s.loop = loop && s.lengthNs > 0;
  std::string error;
  if (clip.fileName().empty()) {
    warn(clip, "it has no file");
  } else if (auto bytes = content_.readBytes(clip.fileName(), error)) {
    s.decoder = VideoDecoder::open(std::move(*bytes), clip.fileName(), error);
    if (!s.decoder) warn(clip, error);
  } else {
    warn(clip, error);
  }
  streams_[id] = std::move(s);
  return id;
}

void DeviceVideoBackend::warn(const VideoClip& clip, const std::string& why) {
  if (warned_.insert(clip.name()).second) {
    log_.error("video clip \"" + clip.name() + "\" shows nothing: " + why);
  }
}

void DeviceVideoBackend::stop(VideoStreamId stream) {
  timekeeper_.stop(stream);
  streams_.erase(stream);
}

const VideoPicture* DeviceVideoBackend::picture(VideoStreamId stream) {
  auto it = streams_.find(stream);
  if (it == streams_.end() || !it->second.decoder || !timekeeper_.isPlaying(stream)) return nullptr;
  Stream& s = it->second;
  int64_t elapsed = nowNs() - s.startNs;
  // With a 4 s loop, 9.5 s after the start gives the picture at 1.5 s.
  if (s.loop) elapsed %= s.lengthNs;
  return s.decoder->pictureAt(static_cast<double>(elapsed) / 1e9);
}

}  // namespace nuko
