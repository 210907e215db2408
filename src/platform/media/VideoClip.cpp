/*
 * Builds video clips from what describeMedia returns. An authored length wins and makes the file
 * optional; without one the file must exist and its boxes must give the length. loadAsset returns
 * null on failure, and it fills `path_` and `fileName_` only together, once a regular file was
 * found.
 */
#include "platform/media/VideoClip.h"

#include <unistd.h>

#include "platform/media/MediaFile.h"
#include "platform/media/Mp4Header.h"

namespace nuko {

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
      // A file that cannot be resolved is no error here: the clip keeps its authored length and an
      // empty path.
      std::string ignored;
      auto path = store.resolve(*description->file, ignored);
      if (path && std::filesystem::is_regular_file(*path)) {
        clip->path_ = *path;
        clip->fileName_ = *description->file;
      }
    }
    return clip;
  }
  // describeMedia gives a file whenever it gives no length, so there is one to dereference.
  auto path = store.resolve(*description->file, error);
  if (!path) return nullptr;
  if (!std::filesystem::is_regular_file(*path)) {
    error = "video clip \"" + name + "\": no file " + path->string();
    return nullptr;
  }
  // The length is in the file's boxes: the decoder is the window's alone.
  int fd = store.openFile(*description->file, error);
  // Keeps what openFile left in `error` for when there is no descriptor; otherwise mp4Length gives
  // the reason for a failure.
  std::string why = error;
  std::optional<double> length = fd >= 0 ? mp4Length(fd, why) : std::nullopt;
  if (fd >= 0) ::close(fd);
  if (!length) {
    error = "video clip \"" + name + "\": cannot read " + path->string() + ": " + why;
    return nullptr;
  }
  auto clip = make(description->clipName, *length);
  clip->path_ = *path;
  clip->fileName_ = *description->file;
  return clip;
}

}  // namespace nuko
