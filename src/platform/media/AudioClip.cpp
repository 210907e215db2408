#include "platform/media/AudioClip.h"

#include <sndfile.h>

#include "platform/media/MediaFile.h"

namespace nuko {

std::shared_ptr<AudioClip> AudioClip::make(std::string name, double lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->length_ = lengthSeconds < 0 ? 0 : lengthSeconds;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::standIn(const std::string& name) {
  return make(std::filesystem::path(name).stem().string(), 0);
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(ResourceStore& store, const std::string& name,
                                                std::string& error) {
  auto description = describeMedia(store, name, false, error);
  if (!description) return nullptr;
  auto path = store.resolve(*description->file, error);
  if (!path) return nullptr;
  if (!std::filesystem::is_regular_file(*path)) {
    error = "audio clip \"" + name + "\": no file " + path->string();
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(path->c_str(), SFM_READ, &info);
  if (!file) {
    error =
        "audio clip \"" + name + "\": cannot read " + path->string() + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  sf_close(file);
  if (info.samplerate <= 0) {
    error = "audio clip \"" + name + "\": " + path->string() + " has no sample rate";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = description->clipName;
  clip->length_ = static_cast<double>(info.frames) / info.samplerate;
  clip->sampleRate_ = info.samplerate;
  clip->channels_ = info.channels;
  return clip;
}

}  // namespace nuko
