/*
 * Makes clips, either from given values or from a content name. loadAsset resolves the name to a
 * description and then to a file, and takes the measurements from the folder's index if it can,
 * otherwise by opening the file with libsndfile. No samples are kept: a loaded clip carries its
 * path and content name for whoever plays it.
 */
#include "platform/media/AudioClip.h"

#include <sndfile.h>

#include "platform/media/ClipIndex.h"
#include "platform/media/MediaFile.h"

namespace nuko {

std::shared_ptr<AudioClip> AudioClip::make(std::string name, double lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->length_ = lengthSeconds < 0 ? 0 : lengthSeconds;
  return clip;
}

// The name is the stem, so "voice/en/s2_f0.wav" gives "s2_f0", and the length of 0 makes it end at
// once on the headless backend.
std::shared_ptr<AudioClip> AudioClip::standIn(const std::string& name) {
  return make(std::filesystem::path(name).stem().string(), 0);
}

std::optional<ClipIndex::Entry> AudioClip::measureFile(const std::filesystem::path& path,
                                                       std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    // With no handle to ask, a null one makes libsndfile report why the open failed.
    error = "cannot read " + path.string() + ": " + sf_strerror(nullptr);
    return std::nullopt;
  }
  sf_close(file);
  // loadAsset divides by the rate.
  if (info.samplerate <= 0) {
    error = path.string() + " has no sample rate";
    return std::nullopt;
  }
  std::error_code ec;
  uintmax_t bytes = std::filesystem::file_size(path, ec);
  // An unreadable size becomes 0 and does not fail the measurement.
  return ClipIndex::Entry{info.frames, info.samplerate, info.channels, ec ? 0 : bytes};
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(ResourceStore& store, const std::string& name,
                                                std::string& error) {
  auto description = describeMedia(store, name, false, error);
  if (!description) return nullptr;
  auto path = store.resolve(*description->file, error);
  if (!path) return nullptr;
  const ResourceStore::FoundFile* found = store.find(*description->file);
  // What the store has already looked up decides; the disk is asked only when the store has no
  // record.
  if (found ? !found->regular : !std::filesystem::is_regular_file(*path)) {
    error = "audio clip \"" + name + "\": no file " + path->string();
    return nullptr;
  }
  // Measured at content build: a story need not open every clip of every
  // language it could play to know their lengths.
  auto facts = indexedClip(store, *description->file, *path);
  if (!facts) facts = measureFile(*path, error);
  if (!facts) {
    error = "audio clip \"" + name + "\": " + error;
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = description->clipName;
  // The cast keeps the fraction: 33075 frames at 22050 Hz are 1.5 s, where whole division would
  // give 1.
  clip->length_ = static_cast<double>(facts->frames) / facts->sampleRate;
  clip->sampleRate_ = facts->sampleRate;
  clip->channels_ = facts->channels;
  clip->path_ = *path;
  clip->fileName_ = *description->file;
  return clip;
}

}  // namespace nuko
