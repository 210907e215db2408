// Sound leaves the app: the demo on the device backend with SDL's disk
// driver, whose file is then measured with sox as an ear would.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "app/Bedtime.h"
#include "audio/SSoundManager.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/input/InputSystem.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSystem.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"
#include "window/DeviceAudioBackend.h"

namespace nuko::test {
namespace {

constexpr int kDeviceRate = 48000;
constexpr size_t kBytesPerSecond = kDeviceRate * 2 * sizeof(float);

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The RMS amplitude sox measures in raw stereo float samples, after the sox
// effects `filter` (none: the whole sound).
double rmsOf(const std::filesystem::path& raw, const std::string& filter = "") {
  std::string cmd = "sox -t raw -r " + std::to_string(kDeviceRate) +
                    " -e floating-point -b 32 -c 2 '" + raw.string() + "' -n " + filter +
                    " stat 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  auto at = out.find("RMS     amplitude:");
  if (at == std::string::npos) {
    ADD_FAILURE() << "sox said: " << out;
    return -1;
  }
  return std::stod(out.substr(at + 18));
}

// The voices' upper band: the lullaby has nothing above 1.4 kHz, a voice a
// good part of its sound (its consonants and upper formants).
const std::string kVoiceBand = "sinc 2500";

class DiskAudioTest : public WorldTest {
 protected:
  DiskAudioTest()
      : driver("SDL_AUDIODRIVER", "disk"),
        file("SDL_DISKAUDIOFILE", (out.path() / "device.raw").string()),
        // Faster than real time: 5 ms of wall time for each 1024-frame buffer.
        delay("SDL_DISKAUDIODELAY", "5") {}

  // Launches the demo on the device backend and runs it until the main
  // screen is up.
  void launchOnTheDevice() {
    start(NUKO_CONTENT_DIR, DeviceLanguage::English);
    auto backend = std::make_unique<DeviceAudioBackend>(
        rt->clock(), rt->log(), rt->resources(),
        DeviceAudioOptions{.sampleRate = kDeviceRate, .bufferFrames = 1024});
    EXPECT_TRUE(backend->hasDevice());
    rt->system<AudioSystem>().setBackend(std::move(backend));
    EXPECT_TRUE(rt->openScene(0));
    while (rt->activeSceneIndex() != 1 && rt->clock().unscaledTime() < 5) rt->runFrame();
    EXPECT_EQ(rt->activeSceneIndex(), 1);
  }

  // What the device plays in the next `seconds` while the runtime stands
  // still, less the first `skip` seconds (what it had mixed before), saved
  // as `name`.raw.
  std::filesystem::path listen(const std::string& name, double seconds, double skip = 0) {
    auto device = out.path() / "device.raw";
    auto start = std::filesystem::file_size(device) + static_cast<size_t>(skip * kBytesPerSecond);
    start -= start % (2 * sizeof(float));
    auto want = start + static_cast<size_t>(seconds * kBytesPerSecond);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The device writes on its own thread: wait for its output, not a time.
    while (std::filesystem::file_size(device) < want &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(device, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(start));
    std::string bytes(want - start, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(static_cast<size_t>(in.gcount()), bytes.size());
    auto heard = out.path() / (name + ".raw");
    std::ofstream(heard, std::ios::binary) << bytes;
    return heard;
  }

  // Launches the demo and returns what was heard from the moment the main
  // screen's first sounds started, for `seconds`; then the child turns the
  // voice off (saved for the next launch).
  std::filesystem::path listenToTheMainScreen(const std::string& name, double seconds) {
    launchOnTheDevice();
    rt->runFrame();  // the main screen's opening
    auto heard = listen(name, seconds);
    started = rt->trace().recordsOf("sound started");
    voiceOff = !rt->find("Main/UI/VoiceButton/On")->activeSelf();
    if (!voiceOff) {
      // The child turns the voice off; it is saved for the next launch.
      EXPECT_TRUE(rt->system<InputSystem>().tap(*rt->find("Main/UI/VoiceButton")));
      rt->runFrame();
    }
    rt.reset();
    return heard;
  }
  bool welcomeStarted() const {
    for (auto& r : started) {
      std::string clip = r["clip"];
      if (clip.rfind("iface_welcome", 0) == 0) return true;
    }
    return false;
  }

  TempDir out;
  ScopedEnv driver, file, delay;
  std::vector<nlohmann::ordered_json> started;
  bool voiceOff = false;
};

TEST_F(DiskAudioTest, TheWelcomeIsHeardAndNothingWithTheVoiceOff) {
  auto withVoice = listenToTheMainScreen("voice", 1.0);
  EXPECT_FALSE(voiceOff);
  EXPECT_TRUE(welcomeStarted());
  EXPECT_GT(rmsOf(withVoice, kVoiceBand), 0.005);

  // The lullaby plays on; of a voice there is nothing.
  auto withoutVoice = listenToTheMainScreen("silent", 1.0);
  EXPECT_TRUE(voiceOff);
  EXPECT_FALSE(welcomeStarted());
  EXPECT_LT(rmsOf(withoutVoice, kVoiceBand), 0.0005);
  EXPECT_GT(rmsOf(withoutVoice), 0.005);
}

// Runs frames until `done` holds, or stops the test after `limit` frames.
template <class F>
bool runUntil(Runtime& rt, F done, int limit = 20000) {
  for (int i = 0; i < limit && !done(); ++i) rt.runFrame();
  return done();
}

TEST_F(DiskAudioTest, TheLullabyGivesWayToTheNarrationAndFallsSilentWithTheNight) {
  launchOnTheDevice();
  rt->runFrame();  // the main screen's opening
  auto records = [&](const char* event, const char* phase) {
    size_t n = 0;
    for (const auto& r : rt->trace().recordsOf(event)) n += r["phase"] == phase;
    return n;
  };
  ASSERT_EQ(records("music", "play"), 1u);

  // Story 2: its first line is read over the lullaby, which has come down
  // to the story's level and given way to the voice.
  ASSERT_TRUE(rt->openScene(2));
  SSoundManager& sound = SSoundManager::GetInstance();
  ASSERT_TRUE(runUntil(*rt, [&] { return timesStarted("s2_f0") == 1; }));
  ASSERT_TRUE(runUntil(*rt, [&] {
    return sound.musicDucked() && sound.musicLevel() == sound.musicTargetLevel() &&
           sound.musicChannel().volume() <= sound.musicLevel() * SSoundManager::kDuckLevel;
  }));
  ASSERT_TRUE(sound.musicChannel().isPlaying());
  auto both = listen("narration", 1.0, 0.1);
  // The same moment without the voice: the lullaby as it was under it.
  sound.stopAllSFX();
  auto lullaby = listen("lullaby", 1.0, 0.1);
  double music = rmsOf(lullaby);
  double voice = std::sqrt(std::max(0.0, rmsOf(both) * rmsOf(both) - music * music));
  EXPECT_GT(music, 0.001) << "the lullaby is not heard under the story";
  EXPECT_GT(voice, 0.03) << "the narration is not heard";
  EXPECT_LT(music, voice / 4) << "the lullaby covers the voice";

  // The evening ends with the story; back on the main screen the night
  // falls, and the lullaby fades with the light to silence.
  Bedtime::GetInstance().setRunLimits(1, -1);
  Bedtime::GetInstance().storyFinished();
  ASSERT_TRUE(rt->openScene(1));
  ASSERT_TRUE(runUntil(*rt, [&] { return records("bedtime", "asleep") == 1; }));
  EXPECT_FALSE(sound.musicChannel().isPlaying());
  EXPECT_LT(rmsOf(listen("night", 1.0, 0.1)), 0.0005);
}

TEST(NoAudioDeviceTest, OneLineAndTheAppGoesOnSilentOnTheClock) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-driver");
  World world;
  Runtime& rt = world.start(NUKO_CONTENT_DIR);
  DeviceAudioBackend backend(rt.clock(), rt.log(), rt.resources());
  EXPECT_FALSE(backend.hasDevice());
  EXPECT_EQ(rt.log().countContaining("no audio device"), 1u);
  std::string error;
  auto clip = rt.resources().load<AudioClip>("sounds/chime.wav", error);
  ASSERT_TRUE(clip) << error;
  VoiceId v = backend.start(*clip, false, 1);
  EXPECT_TRUE(backend.isAlive(v));
  rt.runFor(clip->length() + 0.1);
  EXPECT_FALSE(backend.isAlive(v));
  EXPECT_EQ(rt.log().countContaining("no audio device"), 1u);
}

}  // namespace
}  // namespace nuko::test
