// The demo app's own main screen and loading screen, played from the launch
// scene on the virtual clock with the real content.

#include <gtest/gtest.h>

#include <set>

#include "app/CycleButton.h"
#include "app/Loading.h"
#include "app/MainNukoIdle.h"
#include "app/MainUI.h"
#include "app/SGamePackageSave.h"
#include "app/SSaveLoad.h"
#include "localization/Translation.h"
#include "platform/animation/AnimationController.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/ToggleControl.h"
#include "support/World.h"

namespace nuko::test {
namespace {

class DemoMainScreenTest : public WorldTest {
 protected:
  // Launches the app as a first start on an English device and runs until
  // the main screen is up.
  void SetUp() override {
    start(NUKO_CONTENT_DIR, DeviceLanguage::English);
    launch(2);
    ASSERT_NE(rt->find("Main"), nullptr);
  }

  bool tap(const std::string& path) { return rt->system<InputSystem>().tap(node(path)); }
  const std::string& text(const std::string& path) { return get<TextLabel>(path).text(); }
  std::string picture(const std::string& path) {
    auto& sprite = get<ImageView>(path).displayedSprite();
    return sprite ? sprite->name() : "nothing";
  }
  MainUI& ui() { return get<MainUI>("Main"); }
  AnimationController& animator() { return get<AnimationController>("Main/Nuko"); }
  std::vector<std::string> statesOf(const std::string& path) {
    return traced("animation", "state", path);
  }
};

// A real finger can be faster than the components of a screen that just
// opened: a tap in the very frame the main screen came up lays Nuko down.
TEST(DemoMainScreenOpeningTest, ATapInTheFrameTheMainScreenOpensLaysNukoDown) {
  TempDir data;
  RuntimeOptions o;
  o.contentDir = NUKO_CONTENT_DIR;
  o.device.dataDir = data.path();
  o.device.language = DeviceLanguage::English;
  Runtime rt(o);
  ASSERT_TRUE(rt.openScene(0));
  while (rt.activeSceneIndex() != 1 && rt.clock().unscaledTime() < 5) rt.runFrame();
  ASSERT_EQ(rt.activeSceneIndex(), 1);
  SceneNode* nuko = rt.find("Main/Nuko");
  ASSERT_NE(nuko, nullptr);
  ASSERT_TRUE(rt.system<InputSystem>().tap(*nuko));
  rt.runFor(1);
  EXPECT_TRUE(nuko->getComponent<MainNukoIdle>()->isLieDown());
  EXPECT_EQ(nuko->getComponent<AnimationController>()->currentState(), Name("LieDown"));
}

TEST_F(DemoMainScreenTest, TheChildOpensTheDreamsChangesTheLanguageAndPicksAStory) {
  // The opening: English, the voice on, Nuko idling, the panel closed.
  EXPECT_EQ(get<CycleButton>("Main/UI/LanguageButton").CurrentIndex, 1);
  EXPECT_EQ(picture("Main/UI/LanguageButton"), "lang_en");
  EXPECT_TRUE(get<ToggleControl>("Main/UI/VoiceButton").isOn());
  EXPECT_TRUE(node("Main/UI/VoiceButton/On").activeSelf());
  EXPECT_EQ(text("Main/UI/Title"), "Nuko's Dreams");
  EXPECT_EQ(text("Main/Dreams/Clouds/Story2/Title"), "The Little Moon Boat");
  EXPECT_EQ(animator().currentState(), Name("IdleYawn"));
  EXPECT_EQ(picture("Main/Nuko").rfind("nuko_", 0), 0u);
  EXPECT_FALSE(ui().isDreaming());
  EXPECT_EQ(timesStarted("iface_welcome") + timesStarted("iface_welcome_dreamland"), 1u);

  // The language button steps to Portuguese: saved, and every text follows.
  ASSERT_TRUE(tap("Main/UI/LanguageButton"));
  rt->runFrame();
  EXPECT_EQ(picture("Main/UI/LanguageButton"), "lang_pt");
  EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 3);
  EXPECT_EQ(Translation::GetInstance().getSystemLanguage(), "pt");
  EXPECT_EQ(data.read("SaveGame.dat"), SSaveLoad::encode());
  EXPECT_EQ(text("Main/UI/Title"), "Os sonhos do Nuko");
  EXPECT_EQ(text("Main/Dreams/Clouds/Title"), "Sonhos");
  EXPECT_EQ(text("Main/Dreams/Clouds/Story2/Title"), "O barquinho da lua");
  EXPECT_EQ(text("Main/Dreams/Clouds/Story3/Title"), "O jardim das nuvens");

  // A tap lays Nuko down; the panel opens when he lies, and the interface goes.
  ASSERT_TRUE(tap("Main/Nuko"));
  rt->runFrame();
  EXPECT_EQ(animator().currentState(), Name("LieDown"));
  EXPECT_FALSE(get<ButtonControl>("Main/Nuko").interactable());
  EXPECT_FALSE(ui().isDreaming());
  rt->runFor(1.6);
  EXPECT_TRUE(ui().isDreaming());
  EXPECT_TRUE(get<ButtonControl>("Main/Nuko").interactable());
  rt->runFor(1);
  EXPECT_EQ(animator().currentState(), Name("Lying"));
  EXPECT_EQ(picture("Main/Nuko"), "nuko_sleeping");
  EXPECT_FALSE(node("Main/UI").activeSelf());
  EXPECT_EQ(get<GroupAlpha>("Main/Dreams").alpha(), 1.0f);
  EXPECT_EQ(timesStarted("iface_choose_dream"), 1u);

  // The second story button opens the loading screen for story 2.
  ASSERT_TRUE(tap("Main/Dreams/Clouds/Story2"));
  rt->runFrames(3);
  EXPECT_EQ(Loading::NextSceneIdx, 2);
  std::vector<int> seen = scenes();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 3), (std::vector<int>{0, 1, 5}));
  EXPECT_EQ(statesOf("Loading/Nuko"), std::vector<std::string>{"MainSleep"});
  // Its label in the language chosen; then it opens the story picked.
  rt->runFor(5);
  EXPECT_EQ(traced("text", "text", "Loading/Label"), std::vector<std::string>{"Carregando…"});
  EXPECT_EQ(rt->activeSceneIndex(), 2);
  seen = scenes();
  EXPECT_EQ(std::vector<int>(seen.begin() + 3, seen.end()), std::vector<int>{2});
  EXPECT_NE(rt->find("Story"), nullptr);
}

TEST_F(DemoMainScreenTest, NukoIdlesThroughHisVariantsAndWakesUpWhenTappedAgain) {
  // Left alone, he yawns, nods and rubs his eyes in turns, with his sounds.
  rt->runFor(90);
  std::vector<std::string> states = statesOf("Main/Nuko");
  std::set<std::string> variants(states.begin(), states.end());
  EXPECT_EQ(variants, (std::set<std::string>{"IdleYawn", "IdleNod", "IdleRub"}));
  for (const char* clip : {"blink", "yawn", "rub"}) EXPECT_GT(timesStarted(clip), 0u) << clip;
  EXPECT_EQ(timesStarted("iface_tap_nuko"), 6u);  // after 6 s, every 15 s

  // Down, then up again: the panel closes as he starts to wake.
  ASSERT_TRUE(tap("Main/Nuko"));
  rt->runFor(2);
  ASSERT_TRUE(ui().isDreaming());
  ASSERT_TRUE(tap("Main/Nuko"));
  rt->runFrame();
  EXPECT_EQ(animator().currentState(), Name("MainWakeUp"));
  EXPECT_EQ(timesStarted("wake"), 1u);
  rt->runFor(0.5);
  EXPECT_FALSE(ui().isDreaming());
  EXPECT_TRUE(node("Main/UI").activeSelf());
  rt->runFor(1.5);
  EXPECT_EQ(picture("Main/Nuko"), "nuko_awake");
  EXPECT_NE(animator().currentState(), Name("Lying"));

  // The voice toggle: off is saved and its "on" picture goes.
  ASSERT_TRUE(tap("Main/UI/VoiceButton"));
  rt->runFrame();
  EXPECT_FALSE(SGamePackageSave::GetInstance().m_VoiceActive);
  EXPECT_FALSE(node("Main/UI/VoiceButton/On").activeSelf());
  EXPECT_EQ(data.read("SaveGame.dat"), SSaveLoad::encode());
  EXPECT_EQ(rt->log().count(LogLevel::Error), 0u);

  // The back key with the panel closed ends the app.
  rt->system<InputSystem>().pressBack();
  rt->runFrame();
  EXPECT_TRUE(rt->quitRequested());
}

}  // namespace
}  // namespace nuko::test
