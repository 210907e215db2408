/*
 * Plays the main screen on the virtual clock: the language and voice buttons, Nuko's lying down
 * and waking, the back key and the way to a story. open() puts the settings in memory and opens
 * scene 1, then input scripts tap nodes by path while runFor() moves time on to just before or
 * just after an expected cue. Nuko's animation drives the rest: the end of "LieDown" opens the
 * dreams panel and a cue while he wakes closes it, and his button takes no taps in between. Many
 * checks therefore depend on the sum of the times run so far.
 */
#include <gtest/gtest.h>

#include "app/CycleButton.h"
#include "app/Loading.h"
#include "app/MainNukoIdle.h"
#include "app/MainScreenFixture.h"
#include "app/MainUI.h"
#include "app/SPermanetVariables.h"
#include "localization/Translation.h"

namespace nuko::test {
namespace {

class MainScreenTest : public MainScreenFixture {
 protected:
  // Both the settings and the translation need the language, as no launch scene runs here to pass
  // it on. Calling it again within a test stands for coming back to the main screen: the scene
  // opens anew but the session's state stays.
  void open(int32_t language = 2, bool voice = true) {
    SGamePackageSave::GetInstance().m_Language = language;
    SGamePackageSave::GetInstance().m_VoiceActive = voice;
    Translation::GetInstance().SelectedLanguage = language;
    ASSERT_TRUE(rt->openScene(1));
    rt->runFrame();  // the opening
  }
  // These look the node up on each call, so they still give the right object after open() has run
  // again.
  MainUI& ui() { return get<MainUI>("Main"); }
  MainNukoIdle& nuko() { return get<MainNukoIdle>("Main/Nuko"); }
  AnimationController& animator() { return get<AnimationController>("Main/Nuko"); }
  CycleButton& language() { return get<CycleButton>("Main/UI/Language"); }
  std::string languagePicture() {
    auto& sprite = get<ImageView>("Main/UI/Language").displayedSprite();
    return sprite ? sprite->name() : "nothing";
  }
};

TEST_F(MainScreenTest, TheLanguageButtonShowsTheStoredLanguageOrEnglish) {
  struct Case {
    int32_t language;
    int32_t position;
  };
  // The position is the language number minus one, so 11 sits at 10. Numbers below 1 show position
  // 1, which is English.
  for (Case c : {Case{1, 0}, Case{2, 1}, Case{11, 10}, Case{0, 1}, Case{-3, 1}}) {
    SCOPED_TRACE(c.language);
    open(c.language);
    EXPECT_EQ(language().CurrentIndex, c.position);
    EXPECT_EQ(languagePicture(), "lang_" + std::to_string(c.position));
  }
}

TEST_F(MainScreenTest, TheLanguageButtonWrapsBothWaysAndSavesBeforeTheTextsChange) {
  struct Case {
    int32_t from;
    const char* button;
    int32_t position;
    int32_t language;
    const char* code;
  };
  // Forward from 11 goes from position 10 round to 0 and language 1; back from 1 goes from
  // position 0 round to 10 and language 11. The third row is a plain step without wrapping.
  const Case cases[] = {
      {11, "Main/UI/Language", 0, 1, "es"},
      {1, "Main/UI/LanguageBack", 10, 11, "tk"},
      {2, "Main/UI/Language", 2, 3, "pt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button + std::to_string(c.from));
    open(c.from);
    auto& probe = get<SettingsProbeImage>("Main/UI/Flag");
    // Opening the screen may already have set the flag picture, and only changes caused by the tap
    // should count.
    probe.filesSeen.clear();
    play(std::string("0 tap ") + c.button);
    rt->runFrame();
    EXPECT_EQ(language().CurrentIndex, c.position);
    EXPECT_EQ(languagePicture(), "lang_" + std::to_string(c.position));
    EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, c.language);
    EXPECT_EQ(Translation::GetInstance().getSystemLanguage(), c.code);
    // The flag picture changed once, and by then the file held the choice.
    ASSERT_EQ(probe.filesSeen.size(), 1u);
    // The probe read the file at the moment the picture changed. Had the save come after the
    // refresh, it would have seen no file or the one from before the tap.
    EXPECT_EQ(probe.filesSeen[0], SSaveLoad::encode());
    EXPECT_EQ(data.read("SaveGame.dat"), SSaveLoad::encode());
  }
}

TEST_F(MainScreenTest, WithTheVoiceOnTheWelcomeIsHeardOncePerProcess) {
  open();
  EXPECT_TRUE(get<ToggleControl>("Main/UI/Voice").isOn());
  EXPECT_TRUE(SPermanetVariables::HasWelcomedInSession);
  runFor(2.5);
  EXPECT_EQ(voicesStarted(), (std::vector<std::string>{"welcome", "cta"}));
  // Back from a story: only the call to action, which repeats at its period.
  open();
  runFor(12.5);
  EXPECT_EQ(timesStarted("welcome"), 1u);
  // One from before the screen was opened again and two from the 12.5 seconds after it.
  EXPECT_EQ(timesStarted("cta"), 3u);
  EXPECT_FALSE(data.exists("SaveGame.dat"));  // showing the stored state saves nothing
}

TEST_F(MainScreenTest, VoiceOffAtFirstOpeningThenOnRestartsTheCallToActionButNeverWelcomes) {
  open(2, false);
  EXPECT_FALSE(get<ToggleControl>("Main/UI/Voice").isOn());
  runFor(5);
  EXPECT_TRUE(voicesStarted().empty());
  // The opening uses up the welcome even when the voice is off, which is why turning the voice on
  // later brings only the call to action.
  EXPECT_TRUE(SPermanetVariables::HasWelcomedInSession);
  play("0 tap Main/UI/Voice");
  // Together with the 0.2 seconds below this brackets the delay of the call to action: silent at
  // 1.9 seconds after the tap, heard by 2.1.
  runFor(1.9);
  EXPECT_TRUE(voicesStarted().empty());
  EXPECT_TRUE(SGamePackageSave::GetInstance().m_VoiceActive);
  EXPECT_EQ(data.read("SaveGame.dat"), SSaveLoad::encode());
  runFor(0.2);
  EXPECT_EQ(voicesStarted(), std::vector<std::string>{"cta"});
  // Off again: the call to action stops repeating, and that is saved too.
  play("0 tap Main/UI/Voice");
  // Long enough for a repeat to be heard if the timer were still running.
  runFor(20);
  EXPECT_EQ(voicesStarted(), std::vector<std::string>{"cta"});
  EXPECT_FALSE(SGamePackageSave::GetInstance().m_VoiceActive);
  EXPECT_EQ(data.read("SaveGame.dat"), SSaveLoad::encode());
  EXPECT_EQ(timesStarted("welcome"), 0u);
}

TEST_F(MainScreenTest, ATapLaysNukoDownAndThePanelOpensWhenHeLies) {
  open();
  auto& button = get<ButtonControl>("Main/Nuko");
  play("0 tap Main/Nuko");
  rt->runFrame();
  EXPECT_EQ(animator().currentState(), Name("LieDown"));
  // The flag is set as he starts to lie down, not when he lies, so it does not tell whether the
  // panel is open.
  EXPECT_TRUE(nuko().isLieDown());
  EXPECT_FALSE(button.interactable());
  EXPECT_FALSE(ui().isDreaming());
  runFor(1.1);  // the end cue of "LieDown"
  EXPECT_TRUE(button.interactable());
  EXPECT_TRUE(ui().isDreaming());
  EXPECT_TRUE(node("Main/UI").activeSelf());
  runFor(0.6);  // the interface has faded out: it is hidden
  EXPECT_FALSE(node("Main/UI").activeSelf());
  // The welcome and the call to action were stopped when the panel opened.
  runFor(15);
  // The call to action is due about 2 seconds after the opening, and the panel opened at about
  // 1.1, so a count of zero means that its timer was cancelled before it ever spoke.
  EXPECT_EQ(timesStarted("cta"), 0u);
}

TEST_F(MainScreenTest, ATapDuringATransitionHasNoEffect) {
  open();
  // The taps at 0 and 1.6 find the button ready; those at 0.3 and 1.8 fall into the lying down and
  // the waking.
  play("0 tap Main/Nuko\n0.3 tap Main/Nuko\n1.6 tap Main/Nuko\n1.8 tap Main/Nuko");
  runFor(0.5);
  EXPECT_EQ(animator().currentState(), Name("LieDown"));
  EXPECT_TRUE(nuko().isLieDown());
  runFor(1.2);  // lying: the third tap wakes him
  EXPECT_EQ(animator().currentState(), Name("MainWakeUp"));
  EXPECT_FALSE(nuko().isLieDown());
  runFor(0.2);  // the fourth came while waking
  EXPECT_EQ(animator().currentState(), Name("MainWakeUp"));
  // Four taps but two clicks: a tap on a button that is not interactable leaves no click in the
  // trace.
  EXPECT_EQ(rt->trace().recordsOf("click").size(), 2u);
  EXPECT_EQ(timesStarted("wake"), 1u);
  runFor(0.5);  // WakeUpStart: interactable again, the panel closes
  EXPECT_TRUE(get<ButtonControl>("Main/Nuko").interactable());
  EXPECT_FALSE(ui().isDreaming());
  EXPECT_TRUE(node("Main/UI").activeSelf());
}

TEST_F(MainScreenTest, BackWithThePanelOpenAndNukoLyingWakesHimAndTheAppStays) {
  open();
  // At 2 seconds "LieDown" has ended and the panel is open, so the key is spent on waking him.
  play("0 tap Main/Nuko\n2 back");
  runFor(1.9);
  ASSERT_TRUE(ui().isDreaming());
  runFor(0.15);
  EXPECT_FALSE(rt->quitRequested());
  EXPECT_EQ(animator().currentState(), Name("MainWakeUp"));
  EXPECT_FALSE(nuko().isLieDown());
  EXPECT_EQ(timesStarted("wake"), 1u);
  runFor(0.6);
  EXPECT_FALSE(ui().isDreaming());
  EXPECT_FALSE(rt->quitRequested());
}

TEST_F(MainScreenTest, BackWhileLieDownPlaysEndsTheAppAndWakesHimInTheSameFrame) {
  open();
  // At 0.4 seconds he counts as lying but the panel is not open yet, and it is the closed panel
  // that lets the key end the app.
  play("0 tap Main/Nuko\n0.4 back");
  runFor(0.3);
  ASSERT_FALSE(rt->quitRequested());
  while (!rt->quitRequested()) rt->runFrame();
  // The loop above stops at the first frame that asks to quit, so these checks see the state of
  // that very frame.
  EXPECT_EQ(animator().currentState(), Name("MainWakeUp"));
  EXPECT_FALSE(nuko().isLieDown());
  EXPECT_EQ(timesStarted("wake"), 1u);
}

TEST_F(MainScreenTest, BackWithThePanelClosedAndNukoIdleEndsTheApp) {
  open();
  play("1 back");
  runFor(1.1);
  EXPECT_TRUE(rt->quitRequested());
  EXPECT_EQ(timesStarted("wake"), 0u);
}

TEST_F(MainScreenTest, EachIdleVariantChoosesTheNextFiveSecondsAfterItsEnd) {
  open();
  runFor(2.05);  // "Yawning" has ended: its cue asked for the next variant
  EXPECT_TRUE(nuko().hasTimedCall("ChangeAnimation"));
  EXPECT_EQ(timesStarted("blink"), 1u);
  EXPECT_EQ(timesStarted("yawn"), 1u);
  // The variant ended at about 2 seconds and the clock now stands at 6.95, just short of the 5
  // seconds; the next 0.1 passes them.
  runFor(4.9);
  EXPECT_TRUE(nuko().hasTimedCall("ChangeAnimation"));
  runFor(0.1);
  EXPECT_FALSE(nuko().hasTimedCall("ChangeAnimation"));
  float idle = animator().getFloat("Idle");
  // Which variant comes next is left open; the test only asks for one of the three values.
  EXPECT_TRUE(idle == 0 || idle == 1 || idle == 2) << idle;
}

TEST_F(MainScreenTest, AStoryButtonOpensTheLoadingScreenForItsStory) {
  open();
  // The second tap waits until 2 seconds because the story button can only be used once the panel
  // has opened, at about 1.1.
  play("0 tap Main/Nuko\n2 tap Main/Dreams/Story");
  runFor(3);
  EXPECT_EQ(Loading::NextSceneIdx, 3);
  EXPECT_EQ(scenes(), (std::vector<int>{1, 5, 3}));
}

TEST_F(MainScreenTest, AMainScreenWithoutTheCharactersButtonFailsToLoad) {
  content.write("manifest.json", R"({"scenes": {"1": "scenes/main.json"}})");
  // The raw strings join into one JSON text, in which Nuko has his idle component but no button
  // beside it.
  content.write("scenes/main.json",
                R"({"scene": "Main", "nodes": [{"name": "Nuko", "components": [)"
                R"({"kind": "MainNukoIdle"}]}]})");
  Runtime& bare = start(content.path());
  // The missing button has to stop the whole scene from opening, with one log line that names the
  // component, the node and what it needs.
  EXPECT_FALSE(bare.openScene(1));
  EXPECT_EQ(bare.log().countContaining("MainNukoIdle on \"Nuko\" needs \"ActionBtn\""), 1u);
}

}  // namespace
}  // namespace nuko::test
