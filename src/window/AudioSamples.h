#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/SoundFile.h"

namespace nuko {

// A clip's sound, decoded once: interleaved float frames at the output's
// rate, stereo (the output's kChannels) or mono, which is heard on both
// sides (half the memory of the same sound written out twice).
struct AudioSamples {
  static constexpr int kChannels = 2;
  int rate = 0;
  int channels = kChannels;  // 1 or 2
  std::vector<float> data;   // frameCount() * channels values
  size_t frameCount() const { return data.size() / static_cast<size_t>(channels); }
};

// Decodes the bytes of a sound file (anything libsndfile reads) at `rate`:
// mono stays mono (heard on both sides), channels past the second are
// dropped, and another rate is resampled linearly. Null, with one error
// naming `name`, when the bytes are no sound or break a bound of a sound
// (SoundFile.h), which is checked before anything is allocated.
std::shared_ptr<const AudioSamples> decodeAudio(std::string_view bytes, int rate,
                                                std::string_view name, std::string& error);

}  // namespace nuko
