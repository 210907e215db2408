#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/SoundFile.h"

namespace nuko {

// A clip's sound, decoded once: interleaved frames at the output's rate,
// stereo (the output's kChannels) or mono, which is heard on both sides
// (half the memory of the same sound written out twice), each value 16 bits
// (full scale 32768: what the content's clips hold, in half the memory of
// floats).
struct AudioSamples {
  static constexpr int kChannels = 2;
  static constexpr float kFullScale = 32768.0f;
  int rate = 0;
  int channels = kChannels;   // 1 or 2
  std::vector<int16_t> data;  // frameCount() * channels values
  size_t frameCount() const { return data.size() / static_cast<size_t>(channels); }
  size_t bytes() const { return data.size() * sizeof(int16_t); }
  // A value from -1 to 1 as it is kept.
  static int16_t valueOf(float x) {
    const float scaled = x * kFullScale;
    return static_cast<int16_t>(scaled >= 32767.0f    ? 32767
                                : scaled <= -32768.0f ? -32768
                                                      : std::lround(scaled));
  }
};

// Decodes the bytes of a sound file (anything libsndfile reads) at `rate`:
// mono stays mono (heard on both sides), channels past the second are
// dropped, and another rate is resampled linearly. Null, with one error
// naming `name`, when the bytes are no sound or break a bound of a sound
// (SoundFile.h), which is checked before anything is allocated.
std::shared_ptr<const AudioSamples> decodeAudio(std::string_view bytes, int rate,
                                                std::string_view name, std::string& error);

}  // namespace nuko
