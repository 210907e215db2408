#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuko {

class ResourceStore;

// The bounds a sound must keep, checked before anything is allocated for its
// samples: the sample rates a file may have, the channels and how long it
// may last.
inline constexpr int kMinSoundRate = 1000;
inline constexpr int kMaxSoundRate = 384000;
inline constexpr int kMaxSoundChannels = 64;
inline constexpr double kMaxSoundSeconds = 600;

// Nothing when a sound of `frames` at `rate` Hz with `channels` keeps the
// bounds above; otherwise what is wrong, for an error.
std::optional<std::string> soundOutOfBounds(int64_t frames, int64_t rate, int64_t channels);

// What the header of a WAV file says, checked against the file itself.
struct WavHeader {
  int sampleRate = 0;
  int channels = 0;
  int64_t frames = 0;
  uint64_t dataBytes = 0;
};

// Reads the chunks of a WAV file (RIFF "WAVE" with "fmt " and "data") from
// its first bytes `head` (up to the data chunk's header at least) and checks
// them against the file's size: the RIFF size and the data chunk fit in the
// file, the data holds whole frames and the sound keeps the bounds above.
// Nothing, with one error naming `name`, otherwise.
std::optional<WavHeader> readWavHeader(std::string_view head, uint64_t fileBytes,
                                       std::string_view name, std::string& error);

// The same of the content file `name` of `fileBytes`, read through the
// store's confined reads: its first few kilobytes, which hold the header of
// any clip the content build makes, and up to kWavHeadBytes only when the
// data chunk starts later.
inline constexpr size_t kWavHeadBytes = 65536;
std::optional<WavHeader> readWavHeaderOf(const ResourceStore& store, std::string_view name,
                                         uint64_t fileBytes, std::string& error);

}  // namespace nuko
