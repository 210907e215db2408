/*
 * Passes video calls to a backend and keeps in shown_ what a stream's closing trace event needs.
 * An entry goes in at start and leaves through stop, through update once the backend no longer
 * counts it alive, or through a backend change.
 */
#include "platform/media/VideoSystem.h"

#include <vector>

#include "platform/media/HeadlessVideoBackend.h"
#include "platform/media/VideoClip.h"
#include "platform/scene/Runtime.h"

namespace nuko {

VideoSystem::VideoSystem(Runtime& runtime)
    : runtime_(runtime), backend_(std::make_unique<HeadlessVideoBackend>(runtime.clock())) {}

VideoSystem::~VideoSystem() = default;

void VideoSystem::setBackend(std::unique_ptr<VideoBackend> backend) {
  // Streams cut off by a backend change get no "video stopped" event.
  for (auto& [id, s] : shown_) backend_->stop(id);
  shown_.clear();
  backend_ = std::move(backend);
}

VideoStreamId VideoSystem::start(const VideoClip& clip, bool loop, const SceneNode& from) {
  VideoStreamId id = backend_->start(clip, loop);
  Shown s{from.path(), clip.name(), clip.length()};
  // Traced before the move below empties s.
  if (runtime_.trace().enabled()) {
    runtime_.trace().emit(
        "video started",
        {{"node", s.node}, {"clip", s.clip}, {"length", s.length}, {"loop", loop}});
  }
  shown_[id] = std::move(s);
  return id;
}

void VideoSystem::stop(VideoStreamId stream) {
  auto it = shown_.find(stream);
  if (it == shown_.end()) return;
  // Asked before the backend stops the stream, since the answer decides between "stopped" and
  // "ended".
  bool alive = backend_->isAlive(stream);
  backend_->stop(stream);
  Shown s = std::move(it->second);
  shown_.erase(it);
  report(s, alive ? "stopped" : "ended");
}

void VideoSystem::update(Runtime&) {
  // Ids are gathered first because erasing from shown_ inside the loop would invalidate its
  // iterator.
  std::vector<VideoStreamId> ended;
  for (auto& [id, s] : shown_) {
    if (!backend_->isAlive(id)) ended.push_back(id);
  }
  for (VideoStreamId id : ended) {
    Shown s = std::move(shown_[id]);
    shown_.erase(id);
    backend_->stop(id);
    report(s, "ended");
  }
}

void VideoSystem::report(const Shown& s, const char* reason) {
  if (!runtime_.trace().enabled()) return;
  runtime_.trace().emit(
      "video stopped",
      {{"node", s.node}, {"clip", s.clip}, {"length", s.length}, {"reason", reason}});
}

}  // namespace nuko
