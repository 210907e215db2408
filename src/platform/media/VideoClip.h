#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene/Asset.h"
#include "platform/scene/ResourceStore.h"

namespace nuko {

// A video. Its length is read from the boxes of its MP4 file (see
// Mp4Header.h; nothing is decoded) or authored in its description (see
// MediaFile.h), which then needs no file at all: headless runs carry no
// pictures.
class VideoClip : public Asset {
 public:
  const std::string& name() const { return name_; }
  double length() const { return length_; }
  // The file behind it, when there is one (an authored length needs none),
  // for backends that decode the pictures.
  const std::filesystem::path& path() const { return path_; }
  // The content name of that file ("voice/en/s2_f0.wav"): what a backend
  // reads the bytes by, through the content store's confined access.
  const std::string& fileName() const { return fileName_; }

  static std::shared_ptr<VideoClip> loadAsset(ResourceStore& store, const std::string& name,
                                              std::string& error);
  static std::shared_ptr<VideoClip> make(std::string name, double lengthSeconds);
  // What a scene gets for a video whose file is missing or unreadable: nothing.
  static std::shared_ptr<VideoClip> standIn(const std::string& name);

 private:
  std::string name_;
  double length_ = 0;
  std::filesystem::path path_;
  std::string fileName_;
};

}  // namespace nuko
