#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/media/ClipIndex.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ResourceStore.h"

namespace nuko {

// A recorded sound. Its length is read from the file itself (WAV, OGG,
// FLAC), or from its folder's index when that lists the file as it is now
// (see ClipIndex.h); its name is the file's stem unless a description
// authors one (see MediaFile.h). A clip whose file is missing or unreadable
// fails to load.
class AudioClip : public Asset {
 public:
  const std::string& name() const { return name_; }
  double length() const { return length_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // The file it was read from (empty for a made-up clip), for backends that
  // play the samples.
  const std::filesystem::path& path() const { return path_; }
  // The content name of that file ("voice/en/s2_f0.wav"): what a backend
  // reads the bytes by, through the content store's confined access.
  const std::string& fileName() const { return fileName_; }

  static std::shared_ptr<AudioClip> loadAsset(ResourceStore& store, const std::string& name,
                                              std::string& error);
  // Opens a clip file for its frames, sample rate, channels and size.
  static std::optional<ClipIndex::Entry> measureFile(const std::filesystem::path& path,
                                                     std::string& error);
  // A clip with no file behind it, for code that makes sounds up (tests).
  static std::shared_ptr<AudioClip> make(std::string name, double lengthSeconds);
  // What a scene gets for a clip whose file is missing or unreadable: silence.
  static std::shared_ptr<AudioClip> standIn(const std::string& name);

 private:
  std::string name_;
  double length_ = 0;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::filesystem::path path_;
  std::string fileName_;
};

}  // namespace nuko
