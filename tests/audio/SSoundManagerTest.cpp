/*
 * Checks the sound manager's pool of three effect channels and its single music channel. Effects
 * take the lowest channel that is not playing, are dropped when all three are busy, and are
 * stopped by clip name; music stays outside that pool. Tests reach the manager through
 * GetInstance, act on it and read the channels directly, running the clock only where time
 * matters.
 */
#include <gtest/gtest.h>

#include "audio/SSoundManager.h"
#include "platform/media/AudioClip.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

class SSoundManagerTest : public ::testing::Test {
 protected:
  bool playing(int i) { return manager().effectChannel(i).isPlaying(); }
  SSoundManager& manager() { return SSoundManager::GetInstance(); }
  // Ten seconds is longer than any test here runs, so these clips never end by themselves; tests
  // that need an ending make a shorter clip.
  std::shared_ptr<AudioClip> clip(std::string name) { return AudioClip::make(std::move(name), 10); }

  // The test framework builds the fixture anew for each test, so each starts with its own runtime.
  Runtime rt;
};

TEST_F(SSoundManagerTest, CreatesOneKeptNodeWithThreeEffectChannelsAndALoopingMusicChannel) {
  SSoundManager& m = manager();
  EXPECT_EQ(&m, &SSoundManager::GetInstance());
  SceneNode* node = rt.find("SSoundManager");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(&m.node(), node);
  EXPECT_TRUE(node->keptAcrossScenes());
  // Three effect channels and the music channel.
  EXPECT_EQ(node->getComponents<AudioChannel>().size(), 4u);
  EXPECT_TRUE(m.musicChannel().loop());
  EXPECT_EQ(m.musicChannel().volume(), 1.0f);
}

// GetInstance must notice that the node is gone and build a complete new one. The two pointers are
// not compared, as the new object may get the old address.
TEST_F(SSoundManagerTest, IsMadeAgainAfterItsNodeWasDestroyed) {
  SSoundManager* first = &manager();
  first->node().destroy();
  rt.runFrame();
  SSoundManager* second = &manager();
  EXPECT_NE(rt.find("SSoundManager"), nullptr);
  EXPECT_EQ(second->node().getComponents<AudioChannel>().size(), 4u);
}

// The fourth clip neither replaces a playing one nor waits for its turn. Channels fill from 0
// upwards, so b, the only looping clip, must be found on channel 1.
TEST_F(SSoundManagerTest, AFourthEffectIsDroppedAndTheThreeKeepPlaying) {
  auto a = clip("a"), b = clip("b"), c = clip("c"), d = clip("d");
  manager().playSoundFX(a, false);
  manager().playSoundFX(b, true);
  manager().playSoundFX(c, false);
  manager().playSoundFX(d, false);
  rt.runFrame();
  const std::shared_ptr<AudioClip> expected[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(playing(i));
    EXPECT_EQ(manager().effectChannel(i).clip(), expected[i]);
  }
  EXPECT_TRUE(manager().effectChannel(1).loop());
  EXPECT_FALSE(manager().effectChannel(0).loop());
}

TEST_F(SSoundManagerTest, ANoneClipIsIgnored) {
  manager().playSoundFX(nullptr, false);
  manager().stopSFX(nullptr);
  manager().playMusic(nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(playing(i));
  EXPECT_FALSE(manager().musicChannel().isPlaying());
}

// Channel 0 has ended after 0.1 s and channel 1 is paused, while c still holds channel 2. So d
// takes 0 and e takes 1; a paused effect loses its place to the next one.
TEST_F(SSoundManagerTest, AFinishedOrPausedChannelIsFreeAgain) {
  manager().playSoundFX(AudioClip::make("short", 0.1), false);
  manager().playSoundFX(clip("b"), false);
  manager().playSoundFX(clip("c"), false);
  manager().effectChannel(1).pause();
  rt.runFor(0.5);  // the short one has ended
  auto d = clip("d"), e = clip("e");
  manager().playSoundFX(d, false);
  manager().playSoundFX(e, false);
  EXPECT_EQ(manager().effectChannel(0).clip(), d);
  EXPECT_EQ(manager().effectChannel(1).clip(), e);
  EXPECT_TRUE(playing(1));
}

// A stop ends one playing match, the one on the lowest channel, so a clip started twice needs two
// stops.
TEST_F(SSoundManagerTest, TheSameClipTwicePlaysOnTwoChannelsAndOneStopEndsTheLower) {
  auto a = clip("a");
  manager().playSoundFX(a, false);
  manager().playSoundFX(a, false);
  EXPECT_TRUE(playing(0));
  EXPECT_TRUE(playing(1));
  manager().stopSFX(a);
  EXPECT_FALSE(playing(0));
  EXPECT_TRUE(playing(1));
  manager().stopSFX(a);
  EXPECT_FALSE(playing(1));
}

// The clip handed to stopSFX is another object with another length; only the name is compared, and
// its case counts: "Other" leaves "other" playing.
TEST_F(SSoundManagerTest, StopByNameStopsADifferentClipWithTheSameName) {
  manager().playSoundFX(clip("other"), false);
  manager().playSoundFX(clip("purr"), true);
  manager().stopSFX(AudioClip::make("purr", 1));
  EXPECT_TRUE(playing(0));
  EXPECT_FALSE(playing(1));
  // A name that nothing plays stops nothing.
  manager().stopSFX(AudioClip::make("Other", 1));
  EXPECT_TRUE(playing(0));
}

// Starting an effect sets its own channel back to full volume. The 0.5 set before survives only on
// the two channels that were not used.
TEST_F(SSoundManagerTest, SetVolumeFXThenPlayPlaysAtFullVolume) {
  manager().setVolumeFX(0.5f);
  manager().playSoundFX(clip("a"), false);
  EXPECT_EQ(manager().effectChannel(0).volume(), 1.0f);
  EXPECT_EQ(manager().effectChannel(1).volume(), 0.5f);
  EXPECT_EQ(manager().effectChannel(2).volume(), 0.5f);
}

TEST_F(SSoundManagerTest, StopAllSFXStopsEveryEffectChannel) {
  for (const char* n : {"a", "b", "c"}) manager().playSoundFX(clip(n), true);
  manager().playMusic(clip("tune"));
  manager().stopAllSFX();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(playing(i));
  EXPECT_TRUE(manager().musicChannel().isPlaying());
}

// As with effects, a volume set before playMusic is lost at the start, while one set during play
// holds.
TEST_F(SSoundManagerTest, MusicLoopsPausesResumesStopsAndTakesItsVolume) {
  AudioChannel& music = manager().musicChannel();
  manager().setVolumeMusic(0.2f);
  manager().playMusic(AudioClip::make("tune", 0.5));
  EXPECT_EQ(music.volume(), 1.0f);
  EXPECT_TRUE(music.loop());
  // Two seconds is four passes of the 0.5 s clip.
  rt.runFor(2);  // past its length: it loops
  EXPECT_TRUE(music.isPlaying());
  manager().pauseMusic();
  EXPECT_FALSE(music.isPlaying());
  manager().resumeMusic();
  EXPECT_TRUE(music.isPlaying());
  manager().setVolumeMusic(0.3f);
  EXPECT_EQ(music.volume(), 0.3f);
  manager().stopMusic();
  EXPECT_FALSE(music.isPlaying());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(playing(i));
}

TEST_F(SSoundManagerTest, TheNoArgumentOperationsAreCallableByName) {
  manager().playMusic(clip("tune"));
  EXPECT_EQ(manager().call(Name("pauseMusic")), CallStatus::Called);
  EXPECT_FALSE(manager().musicChannel().isPlaying());
  // An argument travels inside a Value when a method is called by name.
  EXPECT_EQ(manager().call(Name("setVolumeFX"), Value(0.25f)), CallStatus::Called);
  EXPECT_EQ(manager().effectChannel(2).volume(), 0.25f);
}

}  // namespace
}  // namespace nuko::test
