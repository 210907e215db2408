#include "platform/media/VideoClip.h"

#if defined(__EMSCRIPTEN__)
#include "platform/media/Mp4Length.h"
#else
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}
#endif

#include "platform/media/MediaFile.h"

namespace nuko {

namespace {

// The container's duration, or the longest stream's when the container has
// none.
bool probeLength(const ResourceStore& store, const std::string& file, double& seconds,
                 std::string& why) {
  auto bytes = store.readBytes(file, why);
  if (!bytes) return false;
#if defined(__EMSCRIPTEN__)
  // The browser plays the video itself; only its length is read here.
  auto length = readMp4Length(*bytes, why);
  if (!length) return false;
  seconds = *length;
  return true;
#else
  AVFormatContext* ctx = openVideoFile(std::move(*bytes), why);
  if (!ctx) return false;
  double best = -1;
  if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0) {
    best = static_cast<double>(ctx->duration) / AV_TIME_BASE;
  } else {
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
      const AVStream* s = ctx->streams[i];
      if (s->duration == AV_NOPTS_VALUE || s->duration <= 0) continue;
      best = std::max(best, static_cast<double>(s->duration) * av_q2d(s->time_base));
    }
  }
  closeVideoFile(ctx);
  if (best < 0) {
    why = "its length is unknown";
    return false;
  }
  seconds = best;
  return true;
#endif
}

}  // namespace

std::shared_ptr<VideoClip> VideoClip::make(std::string name, double lengthSeconds) {
  auto clip = std::make_shared<VideoClip>();
  clip->name_ = std::move(name);
  clip->length_ = lengthSeconds < 0 ? 0 : lengthSeconds;
  return clip;
}

std::shared_ptr<VideoClip> VideoClip::standIn(const std::string& name) {
  return make(std::filesystem::path(name).stem().string(), 0);
}

std::shared_ptr<VideoClip> VideoClip::loadAsset(ResourceStore& store, const std::string& name,
                                                std::string& error) {
  auto description = describeMedia(store, name, true, error);
  if (!description) return nullptr;
  if (description->length) {
    auto clip = make(description->clipName, *description->length);
    if (description->file) {
      std::string ignored;
      auto path = store.resolve(*description->file, ignored);
      if (path && std::filesystem::is_regular_file(*path)) {
        clip->path_ = *path;
        clip->fileName_ = *description->file;
      }
    }
    return clip;
  }
  auto path = store.resolve(*description->file, error);
  if (!path) return nullptr;
  if (!std::filesystem::is_regular_file(*path)) {
    error = "video clip \"" + name + "\": no file " + path->string();
    return nullptr;
  }
  double length = 0;
  std::string why;
  if (!probeLength(store, *description->file, length, why)) {
    error = "video clip \"" + name + "\": cannot read " + path->string() + ": " + why;
    return nullptr;
  }
  auto clip = make(description->clipName, length);
  clip->path_ = *path;
  clip->fileName_ = *description->file;
  return clip;
}

}  // namespace nuko
