/*
 * Checks a sound component that picks its clip by line id and by the selected language. Play looks
 * the line up and sets AudioClipLength at once, Stop resets that length, and Restart begins a
 * delayed series after ending the previous one. Tests read the component's own state next to the
 * channels of the shared sound manager, because the two can differ: stopping the channels directly
 * leaves the length as it was.
 */
#include "audio/AudioFixture.h"
#include "audio/UITrSound.h"

namespace nuko::test {
namespace {

class UITrSoundTest : public AudioTest {
 protected:
  UITrSound& make(std::vector<std::string> ids, float delay = 0,
                  float repeat = std::numeric_limits<float>::infinity()) {
    SceneNode& n = rt->createRoot("Frame");
    UITrSound& s = n.addComponent<UITrSound>();
    s.soundData = voices;
    s.soundId = std::move(ids);
    s.Delay = delay;
    s.Repeat = repeat;
    return s;
  }
  // Looks through every effect channel by clip name, so it tells that the clip is heard, not which
  // component started it. The clip is read only on a channel that is playing.
  bool playing(const std::string& clipName) {
    auto& m = SSoundManager::GetInstance();
    for (int i = 0; i < SSoundManager::maxAudioChannel; ++i) {
      auto& c = m.effectChannel(i);
      if (c.isPlaying() && c.clip()->name() == clipName) return true;
    }
    return false;
  }
};

TEST_F(UITrSoundTest, PlaySetsTheLengthOfTheLineInTheLanguageAndStopResetsIt) {
  UITrSound& s = make({"hola"});
  rt->runFrame();
  s.Play();
  EXPECT_FLOAT_EQ(s.AudioClipLength, 2.5f);
  ASSERT_TRUE(s.playedClip());
  EXPECT_EQ(s.playedClip()->name(), "hola_es");
  EXPECT_TRUE(playing("hola_es"));
  s.Stop();
  EXPECT_EQ(s.AudioClipLength, 0);
  EXPECT_FALSE(playing("hola_es"));
  EXPECT_EQ(stopped(), std::vector<std::string>{"hola_es"});

  // The new language takes effect at the next Play: the same id now gives a clip of 1.5 s instead
  // of 2.5 s.
  Translation::GetInstance().SelectedLanguage = 2;
  s.Play();
  EXPECT_FLOAT_EQ(s.AudioClipLength, 1.5f);
}

TEST_F(UITrSoundTest, ALineThatIsNotFoundClearsTheClipAndKeepsTheLength) {
  struct Case {
    std::vector<std::string> ids;
    int32_t language;
  };
  const Case cases[] = {
      {{}, 1},         // no candidates
      {{"HOLA"}, 1},   // ids are not lower-cased by the bank
      {{"adios"}, 2},  // English lacks it
      {{"hola"}, 3},   // the bank has no Portuguese
  };
  for (const Case& c : cases) {
    Translation::GetInstance().SelectedLanguage = 1;
    UITrSound& s = make({"hola"});
    // A line that is found goes first, so that there is a clip to clear and a length of 2.5 to
    // keep when the second Play fails.
    s.Play();
    EXPECT_FLOAT_EQ(s.AudioClipLength, 2.5f);
    SSoundManager::GetInstance().stopAllSFX();
    // Drops the records of the first Play, so that what is heard and counted below belongs to the
    // failed one.
    rt->trace().clear();
    s.soundId = c.ids;
    Translation::GetInstance().SelectedLanguage = c.language;
    s.Play();
    EXPECT_EQ(s.playedClip(), nullptr);
    EXPECT_FLOAT_EQ(s.AudioClipLength, 2.5f);
    EXPECT_TRUE(heard().empty());
    // A line meant but not found is traced, so that a walk of the stories
    // can tell a silent narrator; no candidates at all means nothing meant.
    size_t missing = 0;
    for (const auto& r : rt->trace().records()) {
      if (r["event"] == "voice missing" && r["node"] == "Frame") ++missing;
    }
    EXPECT_EQ(missing, c.ids.empty() ? 0u : 1u);
    // Stop resets the length even though there is no clip left to stop.
    s.Stop();
    EXPECT_EQ(s.AudioClipLength, 0);
  }
  EXPECT_TRUE(rt->log().entries().empty());
}

TEST_F(UITrSoundTest, RestartTwiceLeavesOneSeries) {
  UITrSound& s = make({"adios"}, 2, 4);
  rt->runFrame();
  double start = rt->clock().time();
  s.Restart();
  runUntil(start + 1);
  s.Restart();  // the first series is cancelled before its first play
  runUntil(start + 11.5);
  // The cancelled series would have played at 2, 6 and 10. The second counts its delay of 2 from
  // start + 1, then repeats every 4 s.
  expectTimes(timesOf("adios_es"), {start + 3, start + 7, start + 11});
}

TEST_F(UITrSoundTest, RestartStopsTheLineThatIsPlaying) {
  UITrSound& s = make({"adios"}, 0, 4);
  rt->runFrame();
  s.Play();
  EXPECT_FLOAT_EQ(s.AudioClipLength, 1.25f);
  s.Restart();
  // Even with no delay the new series does not play inside Restart: the length stays 0 until the
  // next frame.
  EXPECT_EQ(s.AudioClipLength, 0);
  EXPECT_EQ(stopped(), std::vector<std::string>{"adios_es"});
  rt->runFrame();
  // One play from the direct call and one from the series.
  EXPECT_EQ(timesOf("adios_es").size(), 2u);
  EXPECT_FLOAT_EQ(s.AudioClipLength, 1.25f);
}

TEST_F(UITrSoundTest, PlayOnStartPlaysAfterItsDelayAndDeactivationDoesNotStopIt) {
  UITrSound& s = make({"hola"}, 2);
  s.PlayOnStart = true;
  rt->runFrame();
  double start = rt->clock().time();
  // The clip starts at 2 and lasts 2.5 s, so at 2.5 it has about 2 s left when the node is
  // switched off.
  rt->runFor(2.5);
  expectTimes(timesOf("hola_es"), {start + 2});
  s.node().setActive(false);
  rt->runFrame();
  EXPECT_TRUE(playing("hola_es"));
  EXPECT_FLOAT_EQ(s.AudioClipLength, 2.5f);
}

TEST_F(UITrSoundTest, StopStopsTheFirstChannelWithTheSameClipName) {
  UITrSound& a = make({"hola"});
  UITrSound& b = make({"hola"});
  a.Play();
  b.Play();
  a.Stop();
  // One of the two channels stops, whoever started it.
  int still = 0;
  for (int i = 0; i < SSoundManager::maxAudioChannel; ++i) {
    still += SSoundManager::GetInstance().effectChannel(i).isPlaying();
  }
  EXPECT_EQ(still, 1);
  // The length belongs to the component, so b keeps its own even if it was b's channel that
  // stopped.
  EXPECT_FLOAT_EQ(b.AudioClipLength, 2.5f);
}

TEST_F(UITrSoundTest, TheIdListAndTheLengthAreHiddenFromTheInspector) {
  const ClassInfo& info = classInfoOf<UITrSound>();
  EXPECT_TRUE(info.field("soundId")->meta.hidden);
  EXPECT_TRUE(info.field("AudioClipLength")->meta.hidden);
  EXPECT_FALSE(info.field("Delay")->meta.hidden);
  EXPECT_EQ(info.field("currentClip"), nullptr);  // state, not authored
}

}  // namespace
}  // namespace nuko::test
