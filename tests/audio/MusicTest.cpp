// The music: the sound manager's music level, its duck under voice lines and
// the night's fade, on the virtual clock with the demo's own clips; and the
// scenes' lullaby, played headless from the launch scene.

#include <gtest/gtest.h>

#include "app/Bedtime.h"
#include "app/BedtimeNight.h"
#include "audio/InterfaceSounds.h"
#include "audio/SSoundManager.h"
#include "audio/SceneMusic.h"
#include "platform/media/AudioClip.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"

namespace nuko::test {
namespace {

class MusicTest : public WorldTest {
 protected:
  void SetUp() override {
    start(NUKO_CONTENT_DIR);
    rt->clock().setTargetFrameRate(50);
  }
  std::shared_ptr<const AudioClip> load(const std::string& name) {
    std::string error;
    auto clip = rt->resources().load<AudioClip>(name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }
  SSoundManager& sound() { return SSoundManager::GetInstance(); }
  float volume() { return sound().musicChannel().volume(); }
};

TEST_F(MusicTest, TheMusicComesToItsLevelAndGivesWayToVoiceLinesOnly) {
  auto lullaby = load("sounds/lullaby.wav");
  sound().playMusic(lullaby);
  rt->runFrame();
  EXPECT_TRUE(sound().musicChannel().isPlaying());
  EXPECT_FLOAT_EQ(volume(), 1);

  // Down to a story's level, smoothly.
  sound().setMusicLevel(0.4f);
  rt->runFor(SSoundManager::kLevelSeconds / 2);
  EXPECT_GT(volume(), 0.4f);
  EXPECT_LT(volume(), 1);
  rt->runFor(SSoundManager::kLevelSeconds);
  EXPECT_FLOAT_EQ(volume(), 0.4f);

  struct Case {
    const char* clip;
    bool isVoice;
  };
  const Case cases[] = {
      {"voice/en/s2_f0.wav", true},          // a story's narration
      {"voice/ja/iface_welcome.wav", true},  // an interface prompt
      {"sounds/yawn.wav", false},            // Nuko's own sounds are effects
      {"sounds/chime.wav", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    auto clip = load(c.clip);
    sound().playSoundFX(clip, false);
    rt->runFor(SSoundManager::kDuckSeconds + 0.05);
    EXPECT_EQ(sound().musicDucked(), c.isVoice);
    EXPECT_FLOAT_EQ(volume(), c.isVoice ? 0.4f * SSoundManager::kDuckLevel : 0.4f);
    // To its end: the music comes back.
    rt->runFor(clip->length());
    EXPECT_FALSE(sound().musicDucked());
    rt->runFor(SSoundManager::kDuckSeconds + 0.05);
    EXPECT_FLOAT_EQ(volume(), 0.4f);
  }
  // The interface voice prompts, on their own channel, are voice lines too.
  InterfaceSounds* prompts = InterfaceSounds::GetInstance();
  ASSERT_NE(prompts, nullptr);
  prompts->ChooseDream();
  rt->runFor(SSoundManager::kDuckSeconds + 0.05);
  EXPECT_TRUE(sound().musicDucked());
  EXPECT_FLOAT_EQ(volume(), 0.4f * SSoundManager::kDuckLevel);
  while (prompts->audioSrc->isPlaying()) rt->runFrame();
  rt->runFrame();
  EXPECT_FALSE(sound().musicDucked());

  size_t ducks = 0;
  for (const auto& r : rt->trace().recordsOf("music")) ducks += r["phase"] == "duck";
  EXPECT_EQ(ducks, 3u);
}

TEST_F(MusicTest, ItFollowsTheEffectsVolumeRulesAndTheNight) {
  auto lullaby = load("sounds/lullaby.wav");
  // The fade's volume scales the level; a new start begins at the night's level.
  sound().setMusicLevel(0.5f);
  rt->runFor(SSoundManager::kLevelSeconds);
  sound().playMusic(lullaby);
  sound().setVolumeMusic(0.5f);
  EXPECT_FLOAT_EQ(volume(), 0.25f);
  sound().setNightLevel(0.2f);
  sound().playMusic(lullaby);
  EXPECT_FLOAT_EQ(volume(), 0.1f);
  sound().setNightLevel(0);
  sound().playMusic(lullaby);
  EXPECT_FLOAT_EQ(volume(), 0);
}

TEST_F(MusicTest, TheLullabyFlowsFromTheMainScreenIntoAStoryAndFadesWithTheNight) {
  launch(2);
  rt->runFrame();
  AudioChannel& music = sound().musicChannel();
  ASSERT_TRUE(music.isPlaying());
  EXPECT_EQ(music.clip()->name(), "lullaby");
  EXPECT_EQ(timesStarted("lullaby"), 1u);
  EXPECT_FLOAT_EQ(sound().musicTargetLevel(), 1);

  // Into story 2 and back: the same loop goes on, quieter under the story.
  ASSERT_TRUE(rt->openScene(2));
  rt->runFor(3);
  EXPECT_FLOAT_EQ(sound().musicTargetLevel(), get<SceneMusic>("Story/Music").Level);
  EXPECT_LT(sound().musicTargetLevel(), 1);
  EXPECT_TRUE(music.isPlaying());
  Bedtime::GetInstance().setRunLimits(1, -1);
  Bedtime::GetInstance().storyFinished();
  ASSERT_TRUE(rt->openScene(1));
  rt->runFor(BedtimeNight::kFadeSeconds / 2);
  EXPECT_EQ(timesStarted("lullaby"), 1u);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_LT(volume(), 0.6f);
  rt->runFor(BedtimeNight::kFadeSeconds / 2 + 1);
  EXPECT_TRUE(Bedtime::GetInstance().asleep());
  EXPECT_FALSE(music.isPlaying());
}

}  // namespace
}  // namespace nuko::test
