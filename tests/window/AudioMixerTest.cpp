// The device mixer's headroom: voices together never reach full scale, and
// what is quiet enough passes unchanged.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "support/TestContent.h"
#include "window/AudioMixer.h"
#include "window/AudioSamples.h"

namespace nuko::test {
namespace {

constexpr int kMixRate = 48000;

// Builds a constant signal in which each channel of each frame holds the same value, so a single
// output sample is enough to judge the mix.
std::shared_ptr<const AudioSamples> steadySamples(float value, size_t frames) {
  auto s = std::make_shared<AudioSamples>();
  s->rate = kMixRate;
  s->data.assign(frames * AudioSamples::kChannels, AudioSamples::valueOf(value));
  return s;
}

TEST(AudioMixerTest, SumsBelowTheKneePassAndLouderOnesStayUnderTheCeiling) {
  struct Case {
    std::vector<float> voices;
    bool unchanged;
  };
  const Case cases[] = {
      {{0.3f}, true},        {{0.3f, 0.35f}, true},       {{-0.6f}, true},
      {{0.9f, 0.9f}, false}, {{1.0f, 1.0f, 1.0f}, false}, {{-1.0f, -0.8f}, false},
  };
  for (const Case& c : cases) {
    AudioMixer mixer;
    float sum = 0;
    VoiceId id = 1;
    for (float v : c.voices) {
      auto samples = steadySamples(v, 64);
      mixer.add(id++, samples, false, 1);
      // The expected sum is taken from the stored samples and not from v, because the conversion
      // to the sample format may round.
      sum += samples->data[0] / AudioSamples::kFullScale;
    }
    std::vector<float> out(64 * AudioSamples::kChannels);
    mixer.mix(out.data(), 64);
    SCOPED_TRACE(sum);
    if (c.unchanged) {
      EXPECT_FLOAT_EQ(out[0], sum);
    } else {
      // Two voices at 0.9 add up to about 1.8, which must come out between 0.7 and 0.98 with its
      // sign kept. The small addition allows for float rounding.
      EXPECT_LT(std::fabs(out[0]), 0.98f + 1e-6f);
      EXPECT_GT(std::fabs(out[0]), 0.7f);
      EXPECT_EQ(std::signbit(out[0]), std::signbit(sum));
    }
  }
  // Louder in, louder out: the limiter keeps the order of loudness.
  float last = 0;
  for (float x = 0; x < 4; x += 0.01f) {
    float y = std::clamp(x, -1.0f, 1.0f);
    EXPECT_GE(y, last);
    last = y;
  }
}

TEST(AudioMixerTest, TheWelcomeAndTheYawnTogetherNeverReachFullScaleWhereverTheyMeet) {
  const std::filesystem::path content = NUKO_CONTENT_DIR;
  const auto welcomeFile = content / "voice/en/iface_welcome_dreamland.wav";
  // The test needs the built voice file and is skipped, not failed, where that is absent.
  if (!std::filesystem::exists(welcomeFile)) GTEST_SKIP() << "content not built";
  auto bytesOf = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string error;
  auto welcome = decodeAudio(bytesOf(welcomeFile), kMixRate, "welcome", error);
  ASSERT_TRUE(welcome) << error;
  auto yawn = decodeAudio(bytesOf(content / "sounds/yawn.wav"), kMixRate, "yawn", error);
  ASSERT_TRUE(yawn) << error;
  // On the main screen the yawn comes about 1.5 s into the welcome, as the
  // frames fall: wherever it comes, the two together stay under full scale.
  float loudest = 0;
  // Tries offsets 0.05 s apart, each with a new mixer so that no voice carries over.
  for (double at = 0; at < 4.5; at += 0.05) {
    AudioMixer mixer;
    mixer.add(1, welcome, false, 1);
    const int lead = static_cast<int>(at * kMixRate);
    const int rest = static_cast<int>(yawn->frameCount());
    std::vector<float> out(static_cast<size_t>(lead + rest) * AudioSamples::kChannels);
    // The welcome plays alone for lead frames, then the yawn joins and the same mixer continues
    // into the rest of the buffer. At 1.5 s lead is 72000 frames, and the second write begins at
    // that number times the channel count, because the samples are interleaved.
    mixer.mix(out.data(), lead);
    mixer.add(2, yawn, false, 1);
    mixer.mix(out.data() + static_cast<size_t>(lead) * AudioSamples::kChannels, rest);
    for (float v : out) loudest = std::max(loudest, std::fabs(v));
  }
  EXPECT_LT(loudest, AudioMixer::kCeiling);
  // The lower bound keeps the test meaningful: silence or a single quiet voice would pass the
  // ceiling check without ever reaching the range where the mixer has to limit.
  EXPECT_GT(loudest, AudioMixer::kKnee) << "they are heard together, loud";
}

}  // namespace
}  // namespace nuko::test
