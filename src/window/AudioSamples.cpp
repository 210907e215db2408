#include "window/AudioSamples.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace nuko {
namespace {

// libsndfile reads the bytes through these, as it would a file.
struct MemoryFile {
  std::string_view bytes;
  sf_count_t at = 0;
};

sf_count_t memoryLength(void* self) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* self) {
  auto* f = static_cast<MemoryFile*>(self);
  sf_count_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? memoryLength(self) : 0;
  sf_count_t to = base + offset;
  if (to < 0 || to > memoryLength(self)) return -1;
  f->at = to;
  return f->at;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* self) {
  auto* f = static_cast<MemoryFile*>(self);
  sf_count_t left = memoryLength(self) - f->at;
  if (count > left) count = left;
  if (count <= 0) return 0;
  std::memcpy(out, f->bytes.data() + f->at, static_cast<size_t>(count));
  f->at += count;
  return count;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t memoryTell(void* self) {
  return static_cast<MemoryFile*>(self)->at;
}

}  // namespace

std::shared_ptr<const AudioSamples> decodeAudio(std::string_view bytes, int rate,
                                                std::string_view name, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = fmt::format("{}: {}", name, what);
    return nullptr;
  };
  if (rate < kMinSoundRate || rate > kMaxSoundRate) {
    return fail(fmt::format("cannot be played at {} Hz", rate));
  }
  SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
  MemoryFile file{bytes};
  SF_INFO info{};
  SNDFILE* in = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!in) return fail(std::string("not a sound file: ") + sf_strerror(nullptr));
  struct Close {
    SNDFILE* in;
    ~Close() { sf_close(in); }
  } close{in};
  // The length the header says, and so the resampled length, is bounded
  // before anything is allocated.
  if (auto bad = soundOutOfBounds(info.frames, info.samplerate, info.channels)) return fail(*bad);
  // Read as floats a block at a time (whatever the file holds) and kept as
  // 16-bit values: no float copy of the whole clip is held.
  const size_t channels = static_cast<size_t>(info.channels);
  std::vector<int16_t> raw(static_cast<size_t>(info.frames) * channels);
  std::vector<float> block(4096 * channels);
  sf_count_t got = 0;
  while (got < info.frames) {
    const sf_count_t n =
        sf_readf_float(in, block.data(), std::min<sf_count_t>(4096, info.frames - got));
    if (n <= 0) break;
    for (size_t i = 0; i < static_cast<size_t>(n) * channels; ++i) {
      raw[static_cast<size_t>(got) * channels + i] = AudioSamples::valueOf(block[i]);
    }
    got += n;
  }
  raw.resize(static_cast<size_t>(got) * channels);
  // Channel c of frame i: the first two of the file's.
  auto value = [&](size_t i, int c) { return raw[i * channels + (c > 0 && channels > 1 ? 1 : 0)]; };

  auto out = std::make_shared<AudioSamples>();
  out->rate = rate;
  out->channels = info.channels == 1 ? 1 : AudioSamples::kChannels;
  const auto kept = static_cast<size_t>(out->channels);
  auto n = static_cast<size_t>(got);
  if (info.samplerate == rate || got == 0) {
    if (channels == kept) {
      out->data = std::move(raw);
      return out;
    }
    out->data.resize(n * kept);
    for (size_t i = 0; i < n; ++i) {
      for (int c = 0; c < out->channels; ++c) out->data[kept * i + c] = value(i, c);
    }
    return out;
  }
  // Linear resampling keeps the clip's length: n frames at the file's rate
  // become round(n * rate / fileRate) frames. Straight from the decoded
  // frames: no copy at the file's rate is held beside them.
  auto m = static_cast<size_t>(std::llround(static_cast<double>(n) * rate / info.samplerate));
  out->data.resize(m * kept);
  double step = static_cast<double>(info.samplerate) / rate;
  for (size_t j = 0; j < m; ++j) {
    double x = j * step;
    auto i = static_cast<size_t>(x);
    double t = x - static_cast<double>(i);
    size_t k = i + 1 < n ? i + 1 : n - 1;
    if (i >= n) i = k = n - 1;
    for (int c = 0; c < out->channels; ++c) {
      out->data[kept * j + c] =
          static_cast<int16_t>(std::lround(value(i, c) * (1 - t) + value(k, c) * t));
    }
  }
  return out;
}

}  // namespace nuko
