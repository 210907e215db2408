/*
 * Checks the spoken interface prompts from three sides: which clip a call plays, when the
 * repeating series sound on the virtual clock, and how the shared instance comes out of its
 * template resource. The main fixture fills the lists with clips whose names carry language and
 * position, so hearing "en_12" proves both choices at once. Tests call the component, let the
 * clock run, then read the started sounds back from the runtime's trace, which they clear between
 * rounds. The instance tests write their own template, and the last two tests read the demo's real
 * content folder.
 */
#include <array>
#include <fstream>

#include "app/SGamePackageSave.h"
#include "audio/AudioFixture.h"
#include "audio/InterfaceSounds.h"

namespace nuko::test {
namespace {

// A placed component with three lists of 16 clips named "<code>_<position>"
// (each 2 s), on a node that carries its channel.
class InterfaceSoundsTest : public AudioTest {
 protected:
  // Fills only three of the eleven language lists, so the others stay empty and can show the
  // fallback. The closing frame gives the new components one pass before a test calls them.
  void SetUp() override {
    AudioTest::SetUp();
    SceneNode& n = rt->createRoot("Prompts");
    channel = &n.addComponent<AudioChannel>();
    sounds = &n.addComponent<InterfaceSounds>();
    sounds->audioSrc = channel;
    sounds->Int_ES = list("es");
    sounds->Int_EN = list("en");
    sounds->Int_PT = list("pt");
    // Saved language 2 selects the English list, which is why tests that never set a language
    // expect names starting with "en_".
    SGamePackageSave::GetInstance().m_Language = 2;
    rt->runFrame();
  }
  // A smaller count cuts off the later positions: list("en", 3) holds en_0 to en_2, so a prompt at
  // position 12 has no clip.
  static std::vector<InterfaceSounds::ClipRef> list(const std::string& code, int count = 16) {
    std::vector<InterfaceSounds::ClipRef> out;
    for (int i = 0; i < count; ++i) out.push_back(clip(code + "_" + std::to_string(i), 2));
    return out;
  }
  // Names of the sounds started since the trace was last cleared, in order. Comparing the whole
  // list also catches an extra sound, not just a wrong one.
  std::vector<std::string> clips() {
    std::vector<std::string> out;
    for (const Heard& h : heard()) out.push_back(h.clip);
    return out;
  }

  AudioChannel* channel = nullptr;
  InterfaceSounds* sounds = nullptr;
};

// The saved number counts from 1: 1 is Spanish, 2 English, 3 Portuguese. An empty list (7, 11) and
// a number outside the languages (0, -1) both end at English.
TEST_F(InterfaceSoundsTest, TheSavedLanguageChoosesTheList) {
  struct Case {
    int32_t saved;
    const char* clip;
  };
  // French and Turkish have no list here: they hear English.
  const Case cases[] = {{1, "es_12"}, {3, "pt_12"},  {2, "en_12"}, {7, "en_12"},
                        {0, "en_12"}, {-1, "en_12"}, {11, "en_12"}};
  Translation::GetInstance().SelectedLanguage = 3;  // the service's index plays no part
  for (const Case& c : cases) {
    rt->trace().clear();
    SGamePackageSave::GetInstance().m_Language = c.saved;
    sounds->TapNukoToDream();
    EXPECT_EQ(clips(), std::vector<std::string>{c.clip}) << c.saved;
  }
}

TEST_F(InterfaceSoundsTest, EachOfTheElevenLanguagesHasItsOwnList) {
  std::vector<InterfaceSounds::ClipRef>* lists[] = {
      &sounds->Int_ES, &sounds->Int_EN, &sounds->Int_PT, &sounds->Int_ZH,
      &sounds->Int_JA, &sounds->Int_KO, &sounds->Int_FR, &sounds->Int_IT,
      &sounds->Int_DE, &sounds->Int_RU, &sounds->Int_TK};
  const std::array<std::string, 12>& codes = Translation::languageCodes();
  // The lists count from 0 but saved languages from 1, hence the shift: saved 3 must play from
  // lists[2], Int_PT, which was filled under codes[3].
  for (size_t i = 0; i < std::size(lists); ++i) *lists[i] = list(codes[i + 1]);
  for (int32_t saved = 1; saved <= Translation::kLanguageCount; ++saved) {
    rt->trace().clear();
    SGamePackageSave::GetInstance().m_Language = saved;
    sounds->TapNukoToWakeUp();
    EXPECT_EQ(clips(), std::vector<std::string>{codes[saved] + "_14"}) << saved;
  }
  // A list too short for the prompt plays nothing, not the English one.
  sounds->Int_KO = list("ko", 5);
  rt->trace().clear();
  // 6 selects Int_KO, at index 5 in the table above. Its five clips end at position 4 and this
  // prompt needs 14, so the fallback to English depends on an empty list, not on a missing
  // position.
  SGamePackageSave::GetInstance().m_Language = 6;
  sounds->TapNukoToWakeUp();
  EXPECT_TRUE(clips().empty());
}

TEST_F(InterfaceSoundsTest, EachPromptPlaysItsPositionAsAOneShotWhateverTheVoiceSetting) {
  SGamePackageSave::GetInstance().m_VoiceActive = false;
  // Scene and animation events call them by name.
  const std::pair<const char*, const char*> cases[] = {
      {"ChooseDream", "en_2"},
      {"InactivityGame", "en_7"},
      {"TapNukoToDream", "en_12"},
      {"TapNukoToWakeUp", "en_14"},
  };
  // Going through call() also checks that each method can be reached by its name; a direct call
  // would still pass if the name were no longer registered.
  for (auto [method, clipName] : cases) {
    rt->trace().clear();
    EXPECT_EQ(sounds->call(Name(method)), CallStatus::Called) << method;
    EXPECT_EQ(clips(), std::vector<std::string>{clipName});
    EXPECT_TRUE(rt->trace().recordsOf("sound started")[0]["oneShot"]);
  }
  EXPECT_TRUE(channel->isPlaying());  // they overlap on one channel
  std::set<std::string> decision;
  // The prompt picks one of two clips. With an even pick, forty rounds miss one of them about once
  // in 2^39 runs, so comparing the whole set is dependable.
  for (int i = 0; i < 40; ++i) {
    rt->trace().clear();
    sounds->InactivityDecisionGame();
    // at(0) throws when nothing was played, so a silent round fails the test instead of reading
    // past the end.
    decision.insert(clips().at(0));
  }
  EXPECT_EQ(decision, (std::set<std::string>{"en_3", "en_8"}));
}

// The follow-up depends on the whole channel, not on the welcome clip. The welcome lasts 2 s and
// the other sound 3 s, so en_13 may start only from 3 s on. The upper bound of 3.04 s leaves one
// frame at 25 frames a second to notice the silence.
TEST_F(InterfaceSoundsTest, TheWelcomeFollowUpWaitsForTheChannelToFallSilent) {
  double start = rt->clock().time();
  channel->playOneShot(clip("someone_else", 3));  // started by another player
  sounds->Welcome();
  ASSERT_EQ(heard().size(), 2u);
  EXPECT_TRUE(heard()[1].clip == "en_0" || heard()[1].clip == "en_15") << heard()[1].clip;
  runUntil(start + 2.96);
  EXPECT_EQ(timesOf("en_13").size(), 0u);  // the welcome ended at 2 s, the other sound not yet
  runUntil(start + 3.2);
  auto followUp = timesOf("en_13");
  ASSERT_EQ(followUp.size(), 1u);
  EXPECT_GE(followUp[0], start + 3 - 1e-6);
  EXPECT_LE(followUp[0], start + 3.04 + 1e-6);
  // A long wait after the follow-up shows that it comes once and does not repeat when the channel
  // falls silent again.
  runUntil(start + 10);
  EXPECT_EQ(timesOf("en_13").size(), 1u);
}

// No frame runs between the calls, so the clock stands still and the first clip of each round is
// the welcome itself, not a follow-up.
TEST_F(InterfaceSoundsTest, TheWelcomeTakesBothVariants) {
  std::set<std::string> first;
  for (int i = 0; i < 40; ++i) {
    rt->trace().clear();
    sounds->Welcome();
    first.insert(clips().at(0));
  }
  EXPECT_EQ(first, (std::set<std::string>{"en_0", "en_15"}));
}

// The reminder first sounds after 45 s and then each 60 s, giving 45, 105 and 165, midway between
// prompts that come every 30 s. Calling it twice must not double those times.
TEST_F(InterfaceSoundsTest, TheWakeUpReminderFallsBetweenTheChooseDreamOnes) {
  double start = rt->clock().time();
  sounds->InMainDream();
  sounds->InMainDreamWakeUp();
  sounds->InMainDreamWakeUp();  // again: one series, not two
  runUntil(start + 170);
  expectTimes(timesOf("en_14"), {start + 45, start + 105, start + 165});
  expectTimes(timesOf("en_2"),
              {start, start + 30, start + 60, start + 90, start + 120, start + 150});
  // The next reminders would fall at 225 and 285 s, so running on to 300 s shows that the series
  // has ended.
  sounds->NotInMainDreamWakeUp();
  runUntil(start + 300);
  EXPECT_EQ(timesOf("en_14").size(), 3u);
}

// Only the first call prompts at once, yet each call starts its own 30 s series. With the second
// call 10 s later, the prompts fall at 0, 30, 40, 60 and 70 s.
TEST_F(InterfaceSoundsTest, InMainDreamTwicePromptsOnceAtOnceThenRunsTwoSeries) {
  double first = rt->clock().time();
  sounds->InMainDream();
  runUntil(first + 10);
  double second = rt->clock().time();
  sounds->InMainDream();
  expectTimes(timesOf("en_2"), {first});
  runUntil(first + 70.5);
  expectTimes(timesOf("en_2"), {first, first + 30, second + 30, first + 60, second + 60});
  // One leaving call ends both series. The at-once prompt does not come back with the next visit,
  // so the count stays at five.
  sounds->NotInMainDream();
  runUntil(first + 200);
  EXPECT_EQ(timesOf("en_2").size(), 5u);
  sounds->InMainDream();  // a later visit: no prompt at once
  EXPECT_EQ(timesOf("en_2").size(), 5u);
}

// A restart replaces the running watch: the first would have sounded at 30 s, but the second call
// at 20 s moves the prompt to 50 s. The flag of the last call counts too, so en_7 is heard and
// neither decision clip.
TEST_F(InterfaceSoundsTest, RestartingTheInactivityWatchCountsThirtySecondsFromTheLastCall) {
  double start = rt->clock().time();
  sounds->StartInteractivityWatch(true);
  runUntil(start + 20);
  sounds->StartInteractivityWatch(false);
  runUntil(start + 49.96);
  EXPECT_TRUE(heard().empty());
  runUntil(start + 80.5);
  expectTimes(timesOf("en_7"), {start + 50, start + 80});
  EXPECT_TRUE(timesOf("en_3").empty());
  EXPECT_TRUE(timesOf("en_8").empty());
  sounds->StopInteractivityWatch();
  runUntil(start + 200);
  EXPECT_EQ(heard().size(), 2u);
}

// Prompts fall at 30, 60 and 90 s. Which variant comes is left to chance, so only the count and
// the two allowed names are checked.
TEST_F(InterfaceSoundsTest, TheDecisionWatchRepeatsEitherVariant) {
  double start = rt->clock().time();
  sounds->StartInteractivityWatch(true);
  runUntil(start + 90.5);
  ASSERT_EQ(heard().size(), 3u);
  for (const Heard& h : heard()) EXPECT_TRUE(h.clip == "en_3" || h.clip == "en_8") << h.clip;
}

// Unlike the inactivity watch, a second call adds a series: the first gives 30 and 60 s, the
// second, made at 15 s, gives 45 s. Neither call prompts at once, and NotInMain ends both.
TEST_F(InterfaceSoundsTest, InMainRepeatsTheTapPromptWithoutCancellingEarlierSeries) {
  double start = rt->clock().time();
  sounds->InMain();
  runUntil(start + 15);
  sounds->InMain();
  runUntil(start + 60.5);
  expectTimes(timesOf("en_12"), {start + 30, start + 45, start + 60});
  sounds->NotInMain();
  runUntil(start + 120);
  EXPECT_EQ(timesOf("en_12").size(), 3u);
}

TEST_F(InterfaceSoundsTest, APositionBeyondTheListPlaysNothing) {
  sounds->Int_EN = list("en", 3);  // positions 0 to 2 only
  sounds->TapNukoToDream();
  sounds->InactivityGame();
  sounds->Welcome();  // 0 or 15; the follow-up, 13, is missing
  // Five seconds outlast the 2 s welcome, so a follow-up would have had time to start if position
  // 13 had a clip.
  rt->runFor(5);
  for (const Heard& h : heard()) EXPECT_EQ(h.clip, "en_0");
  sounds->Int_EN.clear();
  sounds->ChooseDream();
  // The list is full again below, so the missing channel alone must keep this Welcome silent. The
  // single sound allowed at the end is en_0 from the first Welcome.
  sounds->audioSrc.reset();
  sounds->Int_EN = list("en");
  sounds->Welcome();
  rt->runFor(1);
  EXPECT_LE(heard().size(), 1u);
  EXPECT_TRUE(rt->log().entries().empty());
}

// Places no component of its own, so the counts of InterfaceSounds below cover only what
// GetInstance made.
class InterfaceSoundsInstanceTest : public AudioTest {};

TEST_F(InterfaceSoundsInstanceTest, GetInstanceMakesTheTemplateOnceAndKeepsItAcrossScenes) {
  // The "." in audioSrc refers to the node that carries the component; the test checks that it
  // resolves to the channel beside it.
  content.writeJson(
      "resources/AudioSystem.json",
      {{"template",
        {{"name", "AudioSystem"},
         {"components",
          {{{"kind", "AudioChannel"}}, {{"kind", "InterfaceSounds"}, {"audioSrc", "."}}}}}}});
  InterfaceSounds* made = InterfaceSounds::GetInstance();
  ASSERT_NE(made, nullptr) << rt->log().entries().back().text;
  EXPECT_EQ(InterfaceSounds::GetInstance(), made);
  EXPECT_EQ(made->node().name(), "AudioSystem");
  EXPECT_TRUE(made->node().keptAcrossScenes());
  EXPECT_EQ(made->audioSrc.get(), made->node().getComponent<AudioChannel>());
  EXPECT_EQ(rt->findAll<InterfaceSounds>().size(), 1u);

  // The frame lets the destroyed node go before the next request. The new instance is not compared
  // with the old pointer, since a new object may be given the same address.
  made->node().destroy();
  rt->runFrame();
  InterfaceSounds* again = InterfaceSounds::GetInstance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(rt->findAll<InterfaceSounds>().size(), 1u);
  EXPECT_TRUE(rt->log().entries().empty());
}

// A failure is not remembered: each request tries again and writes its own error, so two calls
// leave two.
TEST_F(InterfaceSoundsInstanceTest, AMissingTemplateWritesOneErrorAndGivesNone) {
  EXPECT_EQ(InterfaceSounds::GetInstance(), nullptr);
  ASSERT_EQ(rt->log().entries().size(), 1u);
  EXPECT_EQ(rt->log().entries()[0].level, LogLevel::Error);
  EXPECT_EQ(rt->log().entries()[0].text, "Error in singleton");
  EXPECT_EQ(InterfaceSounds::GetInstance(), nullptr);  // asked again, tried again
  EXPECT_EQ(rt->log().count(LogLevel::Error), 2u);
}

// Here the template itself can be read and only the component is absent, so the check is that no
// half-made node stays in the scene.
TEST_F(InterfaceSoundsInstanceTest, ATemplateWithoutTheComponentGivesNoneAndLeavesNoNode) {
  content.writeJson("resources/AudioSystem.json", {{"template", {{"name", "AudioSystem"}}}});
  EXPECT_EQ(InterfaceSounds::GetInstance(), nullptr);
  EXPECT_TRUE(rt->log().contains("Error in singleton"));
  rt->runFrame();
  EXPECT_EQ(rt->find("AudioSystem"), nullptr);
}

// The demo's template: the sixteen interface prompts in list order, for
// Spanish, English and Portuguese.
TEST(InterfaceSoundsContentTest, TheDemoTemplateListsTheSixteenPromptsPerLanguage) {
  std::ifstream in(std::string(NUKO_CONTENT_DIR) + "/resources/AudioSystem.json");
  Json doc = Json::parse(in);
  // The prompts are the second component of the template, after the channel they play on.
  const Json& prompts = doc["template"]["components"][1];
  ASSERT_EQ(prompts["kind"], "InterfaceSounds");
  const std::pair<const char*, const char*> lists[] = {
      {"es", "Int_ES"}, {"en", "Int_EN"}, {"pt", "Int_PT"}};
  for (auto [code, field] : lists) {
    const Json& l = prompts[field];
    // Stops here when a list is short, before the fixed positions below are read. Those are the
    // positions the prompts in the tests above play, so a clip moved in the template would make a
    // prompt say the wrong thing.
    ASSERT_EQ(l.size(), 16u) << code;
    std::string dir = std::string("voice/") + code + "/";
    EXPECT_EQ(l[0], dir + "iface_welcome.wav");
    EXPECT_EQ(l[2], dir + "iface_choose_dream.wav");
    EXPECT_EQ(l[3], dir + "iface_choose_what_happens.wav");
    EXPECT_EQ(l[7], dir + "iface_still_there.wav");
    EXPECT_EQ(l[8], dir + "iface_what_next.wav");
    EXPECT_EQ(l[12], dir + "iface_tap_nuko.wav");
    EXPECT_EQ(l[13], dir + "iface_nuko_sleepy.wav");
    EXPECT_EQ(l[14], dir + "iface_tap_nuko_wake.wav");
    EXPECT_EQ(l[15], dir + "iface_welcome_dreamland.wav");
  }
}

TEST(InterfaceSoundsContentTest, TheDemoTemplateLoadsWithTheBuiltClips) {
  World world;
  Runtime& rt = world.start(NUKO_CONTENT_DIR);
  if (!rt.resources().exists("voice/en/iface_welcome.wav")) {
    GTEST_SKIP() << "the voice clips are made by tools/build-content.py";
  }
  rt.clock().setTargetFrameRate(25);
  SGamePackageSave::GetInstance().m_Language = 3;
  InterfaceSounds* sounds = InterfaceSounds::GetInstance();
  ASSERT_NE(sounds, nullptr) << rt.log().entries().back().text;
  EXPECT_TRUE(rt.log().entries().empty());
  rt.runFrame();
  sounds->TapNukoToWakeUp();
  auto started = rt.trace().recordsOf("sound started");
  ASSERT_EQ(started.size(), 1u);
  // The clip is named after its file without folder or extension, so this name is the same in
  // every language.
  EXPECT_EQ(started[0]["clip"], "iface_tap_nuko_wake");
  EXPECT_GT(started[0]["length"].get<double>(), 0.4);
}

}  // namespace
}  // namespace nuko::test
