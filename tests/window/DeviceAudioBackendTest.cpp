// The device audio backend: what the mixer makes heard, frame by frame of
// the runtime clock, and when the runtime takes a voice for ended.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"
#include "window/DeviceAudioBackend.h"

namespace nuko::test {
namespace {

// Writes small WAV files of constant level and plays them through a backend that opens no device,
// so the tests draw the sound out themselves with mix() and read its samples. What is heard comes
// from mix(), whereas whether a voice is alive and where it stands follow the runtime clock, which
// moves only when a test runs it. The table-driven test advances both in step, mixing one block of
// 1920 device frames for each runtime frame of 0.04 s. The other tests cover decoded length,
// segments, a tiny cache and a clip that cannot be read.
constexpr int kRate = 48000;
constexpr int kFps = 25;
constexpr int kBlock = kRate / kFps;  // device frames in one runtime frame

// A clip of one constant value on every channel.
void writeTone(const TempDir& dir, const std::string& name, float value, int frames, int rate,
               int channels) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  auto path = dir.path() / name;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  // sf_writef_float counts frames, not single values, so stereo needs two floats a frame: two.wav
  // has 3840 frames and 7680 values.
  std::vector<float> data(static_cast<size_t>(frames) * channels, value);
  sf_writef_float(f, data.data(), frames);
  // Closing completes the WAV header, so the file is whole before a test loads it.
  sf_close(f);
}

class DeviceAudioBackendTest : public WorldTest {
 protected:
  DeviceAudioBackendTest() {
    writeTone(content, "five.wav", 0.5f, 5 * kBlock, kRate, 1);          // 0.2 s, mono
    writeTone(content, "two.wav", 0.25f, 2 * kBlock, kRate, 2);          // 0.08 s, stereo
    // These 4800 frames must come out as 9600 at the mixer's rate.
    writeTone(content, "half.wav", 0.5f, 5 * kBlock / 2, kRate / 2, 1);  // 0.2 s at 24 kHz
    start().clock().setTargetFrameRate(kFps);
    backend = std::make_unique<DeviceAudioBackend>(
        rt->clock(), rt->log(), rt->resources(),
        DeviceAudioOptions{.openDevice = false, .sampleRate = kRate});
  }
  std::shared_ptr<const AudioClip> clip(const std::string& name) {
    std::string error;
    auto c = rt->resources().load<AudioClip>(name, error);
    EXPECT_TRUE(c) << error;
    return c;
  }

  // Declared in the derived fixture, so it is destroyed before the base's runtime, whose clock,
  // log and resources it was given.
  std::unique_ptr<DeviceAudioBackend> backend;
};

TEST_F(DeviceAudioBackendTest, DecodedClipsKeepTheFilesLength) {
  for (const char* name : {"five.wav", "two.wav", "half.wav"}) {
    SCOPED_TRACE(name);
    auto c = clip(name);
    std::string error;
    auto bytes = rt->resources().readBytes(c->fileName(), error);
    ASSERT_TRUE(bytes) << error;
    auto samples = decodeAudio(*bytes, kRate, c->fileName(), error);
    ASSERT_TRUE(samples) << error;
    // Rounding absorbs the error of a length held in seconds: 0.2 s gives 9600 frames, 0.08 s
    // gives 3840.
    EXPECT_EQ(samples->frameCount(), static_cast<size_t>(std::llround(c->length() * kRate)));
  }
}

// Each case starts its voices at time 0, applies its changes at the start of
// the given runtime frames, and lists per frame the level heard (every
// sample of the frame, both sides) and whether the first voice is alive at
// the end of that frame.
TEST_F(DeviceAudioBackendTest, TheEarHearsWhatTheRuntimeClockSays) {
  struct Start {
    const char* clip;
    bool loop;
    float volume;
  };
  enum class Op { Pause, Unpause, Volume, LoopOff };
  struct Change {
    int frame;
    Op op;
    float volume = 0;
  };
  // The number of levels sets how many frames run, so `alive` needs an entry for each of them, and
  // `starts` needs at least one voice.
  struct Case {
    const char* what;
    std::vector<Start> starts;
    std::vector<Change> changes;  // on the first voice
    std::vector<float> levels;
    std::vector<bool> alive;
  };
  // In the pause case block 0 sounds, frames 1 and 2 are silent, and the four blocks left fill
  // frames 3 to 6. In the loop case the second pass covers frames 5 to 9, so a loop turned off at
  // frame 7 still sounds through frame 9. A voice already counts as ended at the close of its last
  // sounding frame, because the clock has then reached its length.
  const std::vector<Case> cases = {
      {"two voices at their volumes",
       {{"five.wav", false, 1}, {"two.wav", false, 0.5f}},
       {},
       {0.625f, 0.625f, 0.5f, 0.5f, 0.5f, 0},
       {true, true, true, true, false, false}},
      {"a resampled clip sounds its length",
       {{"half.wav", false, 1}},
       {},
       {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0},
       {true, true, true, true, false, false}},
      {"a pause holds the voice's place",
       {{"five.wav", false, 1}},
       {{1, Op::Pause}, {3, Op::Unpause}},
       {0.5f, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0},
       {true, true, true, true, true, true, false, false}},
      {"a new volume is heard from that frame",
       {{"two.wav", false, 1}},
       {{1, Op::Volume, 0.5f}},
       {0.25f, 0.125f, 0},
       {true, false, false}},
      {"loop off ends at the end of the pass",
       {{"five.wav", true, 0.5f}},
       {{7, Op::LoopOff}},
       {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0, 0},
       {true, true, true, true, true, true, true, true, true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<VoiceId> voices;
    for (const Start& s : c.starts)
      voices.push_back(backend->start(*clip(s.clip), s.loop, s.volume));
    std::vector<float> out(static_cast<size_t>(kBlock) * 2);
    for (size_t f = 0; f < c.levels.size(); ++f) {
      for (const Change& ch : c.changes) {
        if (ch.frame != static_cast<int>(f)) continue;
        if (ch.op == Op::Pause) backend->setPaused(voices[0], true);
        if (ch.op == Op::Unpause) backend->setPaused(voices[0], false);
        if (ch.op == Op::Volume) backend->setVolume(voices[0], ch.volume);
        if (ch.op == Op::LoopOff) backend->setLoop(voices[0], false);
      }
      // Changes come first so that they are heard in this very block; the clock moves on only
      // after the block is mixed, so isAlive() below answers for the end of the frame.
      backend->mix(out.data(), kBlock);
      rt->runFrame();
      size_t wrong = 0;
      // Exact comparison works because the levels, such as 0.5 + 0.25 * 0.5 = 0.625, have no
      // rounding error in a float.
      for (float v : out) wrong += v != c.levels[f];
      EXPECT_EQ(wrong, 0u) << "frame " << f << ": heard " << out.front() << " to " << out.back()
                           << ", not " << c.levels[f];
      EXPECT_EQ(backend->isAlive(voices[0]), c.alive[f]) << "frame " << f;
    }
    // The cases share one backend, so a voice left over would be mixed into the next case.
    for (VoiceId v : voices) backend->stop(v);
    EXPECT_EQ(backend->mixingVoices(), 0u);
  }
}

TEST_F(DeviceAudioBackendTest, ASegmentSoundsJustItsPartAndTellsWhereItIs) {
  // Blocks 1 and 2 of five.wav (a tapped word), then silence.
  const double block = static_cast<double>(kBlock) / kRate;
  VoiceId v = backend->startSegment(*clip("five.wav"), block, 3 * block, 1);
  std::vector<float> out(static_cast<size_t>(kBlock) * 2);
  for (float expected : {0.5f, 0.5f, 0.0f}) {
    backend->mix(out.data(), kBlock);
    EXPECT_EQ(out.front(), expected);
    EXPECT_EQ(out.back(), expected);
  }
  // Where the voice is follows the runtime clock from the segment's start.
  ASSERT_TRUE(backend->position(v));
  // No runtime frame has run, so the voice still stands at 0.04 s although three blocks were
  // mixed.
  EXPECT_NEAR(*backend->position(v), block, 1e-9);
}

TEST_F(DeviceAudioBackendTest, AFullCacheStillPlaysEveryClipWhole) {
  // One byte can hold neither decoded clip, yet both must sound together, 0.5 + 0.25, and again in
  // the second round.
  DeviceAudioBackend small(
      rt->clock(), rt->log(), rt->resources(),
      DeviceAudioOptions{.openDevice = false, .sampleRate = kRate, .cacheBytes = 1});
  std::vector<float> out(static_cast<size_t>(kBlock) * 2);
  for (int round = 0; round < 2; ++round) {
    VoiceId a = small.start(*clip("five.wav"), false, 1);
    VoiceId b = small.start(*clip("two.wav"), false, 1);
    small.mix(out.data(), kBlock);
    EXPECT_EQ(out.front(), 0.75f);
    EXPECT_EQ(out.back(), 0.75f);
    small.stop(a);
    small.stop(b);
  }
}

TEST_F(DeviceAudioBackendTest, AnUnreadableClipPlaysSilentOnTheClock) {
  auto fake = AudioClip::make("made up", 0.08);
  VoiceId v = backend->start(*fake, false, 1);
  // Filled with ones so that the silence has to be written by mix(), not merely left in place.
  std::vector<float> out(static_cast<size_t>(kBlock) * 2, 1.0f);
  backend->mix(out.data(), kBlock);
  EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));
  EXPECT_TRUE(backend->isAlive(v));
  rt->runFor(0.1);
  EXPECT_FALSE(backend->isAlive(v));
}

}  // namespace
}  // namespace nuko::test
