#include "window/AudioSamples.h"

#include <sndfile.h>

#include <cmath>

namespace nuko {

std::shared_ptr<const AudioSamples> decodeAudioFile(const std::filesystem::path& file, int rate,
                                                    std::string& error) {
  SF_INFO info{};
  SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
  if (!in) {
    error = "cannot read " + file.string() + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels <= 0 || info.samplerate <= 0 || rate <= 0) {
    sf_close(in);
    error = "cannot read " + file.string() + ": no channels or sample rate";
    return nullptr;
  }
  std::vector<float> raw(static_cast<size_t>(info.frames) * info.channels);
  sf_count_t got = sf_readf_float(in, raw.data(), info.frames);
  sf_close(in);
  if (got < 0) got = 0;

  // To stereo at the file's rate.
  std::vector<float> stereo(static_cast<size_t>(got) * AudioSamples::kChannels);
  for (sf_count_t i = 0; i < got; ++i) {
    const float* f = &raw[static_cast<size_t>(i) * info.channels];
    stereo[2 * i] = f[0];
    stereo[2 * i + 1] = info.channels > 1 ? f[1] : f[0];
  }

  auto out = std::make_shared<AudioSamples>();
  out->rate = rate;
  if (info.samplerate == rate || got == 0) {
    out->data = std::move(stereo);
    return out;
  }
  // Linear resampling keeps the clip's length: n frames at the file's rate
  // become round(n * rate / fileRate) frames.
  auto n = static_cast<size_t>(got);
  auto m = static_cast<size_t>(std::llround(static_cast<double>(n) * rate / info.samplerate));
  out->data.resize(m * AudioSamples::kChannels);
  double step = static_cast<double>(info.samplerate) / rate;
  for (size_t j = 0; j < m; ++j) {
    double x = j * step;
    auto i = static_cast<size_t>(x);
    double t = x - static_cast<double>(i);
    size_t k = i + 1 < n ? i + 1 : n - 1;
    if (i >= n) i = k = n - 1;
    for (int c = 0; c < AudioSamples::kChannels; ++c) {
      out->data[2 * j + c] =
          static_cast<float>(stereo[2 * i + c] * (1 - t) + stereo[2 * k + c] * t);
    }
  }
  return out;
}

}  // namespace nuko
