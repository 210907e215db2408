#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/SoundFile.h"

namespace nuko {

// A clip's sound, decoded once: interleaved stereo float frames at the
// output's rate.
struct AudioSamples {
  static constexpr int kChannels = 2;
  int rate = 0;
  std::vector<float> data;  // frameCount() * kChannels values
  size_t frameCount() const { return data.size() / kChannels; }
};

// Decodes the bytes of a sound file (anything libsndfile reads) to stereo
// at `rate`: mono is heard on both sides, channels past the second are
// dropped, and another rate is resampled linearly. Null, with one error
// naming `name`, when the bytes are no sound or break a bound of a sound
// (SoundFile.h), which is checked before anything is allocated.
std::shared_ptr<const AudioSamples> decodeAudio(std::string_view bytes, int rate,
                                                std::string_view name, std::string& error);

}  // namespace nuko
