#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace nuko {

// A clip's sound, decoded once: interleaved stereo float frames at the
// output's rate.
struct AudioSamples {
  static constexpr int kChannels = 2;
  int rate = 0;
  std::vector<float> data;  // frameCount() * kChannels values
  size_t frameCount() const { return data.size() / kChannels; }
};

// Decodes a sound file (anything libsndfile reads) to stereo at `rate`:
// mono is heard on both sides, channels past the second are dropped, and
// another rate is resampled linearly. Null with `error` set on failure.
std::shared_ptr<const AudioSamples> decodeAudioFile(const std::filesystem::path& file, int rate,
                                                    std::string& error);

}  // namespace nuko
