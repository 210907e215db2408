/*
 * Checks a WAV file's header against the file's size without needing its samples. readWavHeaderOf
 * fetches the head of a file and hands it to readWavHeader, which walks the chunks until "data"
 * and has soundOutOfBounds judge the result. "fmt " has to come before "data", since the frame
 * count is the data size divided by the frame size from "fmt ".
 */
#include "platform/media/SoundFile.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/scene/ResourceStore.h"

namespace nuko {
namespace {

uint32_t le32(std::string_view b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

uint16_t le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::optional<std::string> soundOutOfBounds(int64_t frames, int64_t rate, int64_t channels) {
  if (rate < kMinSoundRate || rate > kMaxSoundRate) {
    return fmt::format("its sample rate of {} Hz is outside the {} to {} Hz a sound may have", rate,
                       kMinSoundRate, kMaxSoundRate);
  }
  if (channels < 1 || channels > kMaxSoundChannels) {
    return fmt::format("it has {} channels; a sound has 1 to {}", channels, kMaxSoundChannels);
  }
  // The rate is at least kMinSoundRate by now, so the division is defined. At 48000 Hz the limit
  // is 28,800,000 frames.
  if (frames < 0 || static_cast<double>(frames) / static_cast<double>(rate) > kMaxSoundSeconds) {
    return fmt::format("{} frames at {} Hz is longer than the {:.0f} s a sound may last", frames,
                       rate, kMaxSoundSeconds);
  }
  return std::nullopt;
}

std::optional<WavHeader> readWavHeader(std::string_view bytes, uint64_t fileBytes,
                                       std::string_view name, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = fmt::format("{}: {}", name, what);
    return std::nullopt;
  };
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    return fail("not a WAV file");
  }
  // The RIFF size leaves out the first 8 bytes, and the 64-bit sum cannot overflow. A file may be
  // longer than its header says.
  if (uint64_t riff = le32(bytes, 4); riff + 8 > fileBytes) {
    return fail(fmt::format("its header says {} bytes; the file has {}", riff + 8, fileBytes));
  }
  std::optional<WavHeader> header;
  int blockAlign = 0;
  int64_t rate = 0;  // as the header says, before it is bounded
  size_t at = 12;
  while (bytes.size() - at >= 8) {
    std::string_view id = bytes.substr(at, 4);
    uint64_t size = le32(bytes, at + 4);
    uint64_t left = fileBytes - at - 8;
    if (id == "fmt ") {
      if (size < 16 || size > bytes.size() - at - 8) return fail("its \"fmt \" chunk is cut off");
      WavHeader h;
      uint16_t format = le16(bytes, at + 8);
      h.channels = le16(bytes, at + 10);
      rate = le32(bytes, at + 12);
      // Clamped so that a rate above INT32_MAX does not turn negative; the bounds check uses the
      // unclamped `rate`.
      h.sampleRate = static_cast<int>(std::min<int64_t>(rate, INT32_MAX));
      blockAlign = le16(bytes, at + 20);
      int bits = le16(bytes, at + 22);
      if (format != 1 && format != 3 && format != 0xFFFE) {
        return fail(fmt::format("its sample format {} is neither PCM nor float", format));
      }
      // Stereo at 16 bits must have frames of 2 * 16 / 8 = 4 bytes. Refusing 0 also keeps the
      // divisions by `blockAlign` below defined.
      if (bits == 0 || bits % 8 != 0 || blockAlign != int64_t{h.channels} * bits / 8 ||
          blockAlign == 0) {
        return fail(fmt::format("its frames of {} bytes do not hold {} channel(s) of {} bits",
                                blockAlign, h.channels, bits));
      }
      header = h;
    } else if (id == "data") {
      if (!header) return fail("its \"data\" chunk comes before its \"fmt \" chunk");
      // The data is measured against the file, not against `bytes`, which may stop right after
      // this chunk's header.
      if (size > left) {
        return fail(
            fmt::format("its data chunk says {} bytes; the file holds {} after it", size, left));
      }
      if (size % static_cast<uint64_t>(blockAlign) != 0) {
        return fail(
            fmt::format("its {} bytes of data are not whole frames of {} bytes", size, blockAlign));
      }
      header->dataBytes = size;
      header->frames = static_cast<int64_t>(size / static_cast<uint64_t>(blockAlign));
      if (auto bad = soundOutOfBounds(header->frames, rate, header->channels)) {
        return fail(*bad);
      }
      return header;
    }
    if (size > left) return fail(fmt::format("its \"{}\" chunk is cut off", id));
    // Chunks are padded to an even length: one of 5 bytes moves `at` by 14. Failing when the next
    // chunk lies beyond `bytes` keeps `at` within them, so the loop's unsigned subtraction cannot
    // wrap.
    if (8 + size + (size & 1) > bytes.size() - at) {
      return fail("its \"data\" chunk starts too far into the file");
    }
    at += 8 + size + (size & 1);
  }
  return fail(fileBytes > bytes.size() ? "its \"data\" chunk starts too far into the file"
                                       : "it has no \"data\" chunk");
}

std::optional<WavHeader> readWavHeaderOf(const ResourceStore& store, std::string_view name,
                                         uint64_t fileBytes, std::string& error) {
  constexpr size_t kFirstBytes = 4096;
  // The longer read is a second try. A head shorter than its limit, or as long as the file, has
  // nothing more to give, so its result stands.
  for (size_t limit : {kFirstBytes, kWavHeadBytes}) {
    auto head = store.readBytes(name, error, limit);
    if (!head) return std::nullopt;
    auto header = readWavHeader(*head, fileBytes, name, error);
    // Read again, further, only when the head was cut short of the file.
    if (header || head->size() < limit || head->size() >= fileBytes) return header;
  }
  return std::nullopt;
}

}  // namespace nuko
