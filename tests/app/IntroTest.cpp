/*
 * Plays the start of the app from scene 0 to the main screen and checks which language it settles
 * on. A test may first put a settings file into the data folder; start() then opens the launch
 * scene and runs it, and the results are read from the singletons, the trace and the log. A valid
 * stored language wins, otherwise the device's language is used, and start-up leaves the settings
 * file as it was. The last two tests swap the fixture content for a minimal one and for the app's
 * own.
 */
#include <gtest/gtest.h>

#include "app/Intro.h"
#include "app/SGamePackageSave.h"
#include "app/SSaveLoad.h"
#include "audio/SSoundManager.h"
#include "localization/Translation.h"
#include "platform/io/Base64.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"

namespace nuko::test {
namespace {

class IntroTest : public WorldTest {
 protected:
  // Ten frames are enough for the fixture content to get from the launch scene to scene 1. This
  // overload hides the ones in World, so tests that need other content call World::start by its
  // full name.
  void start(const std::string& language) {
    World::start(NUKO_TEST_DATA "/startup", language);
    ASSERT_TRUE(rt->openScene(0));
    rt->runFrames(10);
  }
  // The settings file is JSON wrapped in Base64. It has to be written before start(), which is
  // when the app reads it.
  void writeSettings(const std::string& json) { data.write("SaveGame.dat", base64::encode(json)); }
  std::vector<std::string> progressSprites() {
    return traced("sprite", "sprite", "Launch/Progress");
  }
};

TEST_F(IntroTest, TheLaunchSceneReachesTheMainScreenWithTheProgressFilling) {
  start("French");
  EXPECT_EQ(rt->activeSceneIndex(), 1);
  EXPECT_NE(rt->find("MainScreen"), nullptr);
  EXPECT_EQ(rt->find("Launch"), nullptr);
  // The trace keeps the order in which the sprites were shown, so this also proves that the
  // picture never went backwards.
  EXPECT_EQ(progressSprites(), (std::vector<std::string>{"p0", "p3", "p9"}));
  // Frame pacing.
  EXPECT_EQ(rt->clock().vSyncCount(), 0);
  EXPECT_EQ(rt->clock().targetFrameRate(), 25);
  // The language, settled from the device and held in memory only.
  EXPECT_EQ(Translation::GetInstance().SelectedLanguage, 7);
  EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 7);
  EXPECT_NE(Translation::GetInstance().table(), nullptr);
  EXPECT_EQ(Translation::GetInstance().getString("ui_hello"), "Bonjour");
  EXPECT_FALSE(data.exists("SaveGame.dat"));
  // The sound manager's node has survived the load.
  SceneNode* sound = rt->find("SSoundManager");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(&SSoundManager::GetInstance().node(), sound);
  EXPECT_EQ(rt->log().count(LogLevel::Error), 0u);
}

struct DeviceCase {
  const char* device;
  int32_t language;
};

TEST_F(IntroTest, AFirstLaunchTakesTheLanguageFromTheDeviceAndWritesNoFile) {
  // Device names with no language of their own, here Chinese Traditional and Unknown, get 2, the
  // same number as English. Each round also has to forget the language of the round before, or
  // Turkish would still read 2.
  const DeviceCase cases[] = {
      {"English", 2}, {"Chinese Traditional", 2}, {"Unknown", 2}, {"Turkish", 11}, {"Spanish", 1}};
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.device);
    start(c.device);
    EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, c.language);
    EXPECT_EQ(Translation::GetInstance().SelectedLanguage, c.language);
    EXPECT_FALSE(data.exists("SaveGame.dat"));
    EXPECT_EQ(rt->activeSceneIndex(), 1);
  }
}

TEST_F(IntroTest, AStoredLanguageIsUsedOverTheDevice) {
  writeSettings(R"({"m_Language":11,"m_VoiceActive":false})");
  start("French");
  EXPECT_EQ(Translation::GetInstance().SelectedLanguage, 11);
  EXPECT_EQ(Translation::GetInstance().getString("ui_hello"), "Merhaba");
  EXPECT_FALSE(SGamePackageSave::GetInstance().m_VoiceActive);
}

struct StoredCase {
  const char* json;
  const char* why;
};

TEST_F(IntroTest, AStoredLanguageOutsideTheTableOrNoneComesFromTheDevice) {
  // The table ends at 11, so 12 is the first number past it. The device is Turkish in every row
  // because its 11 cannot be mistaken for the English fallback, 2.
  const StoredCase cases[] = {
      {R"({"m_VoiceActive":false})", "only the voice stored"},
      {R"({"m_Language":0})", "none chosen"},
      {R"({"m_Language":-4})", "negative"},
      {R"({"m_Language":12})", "just past the table"},
      {R"({"m_Language":2147483647})", "far past the table"},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.why);
    writeSettings(c.json);
    // Taken before the start, so the comparison below catches any rewrite of the file, even one
    // that stores the same settings in another form.
    std::string before = data.read("SaveGame.dat");
    start("Turkish");
    EXPECT_EQ(Translation::GetInstance().SelectedLanguage, 11);
    EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 11);
    EXPECT_EQ(data.read("SaveGame.dat"), before);  // not saved at start-up
    EXPECT_EQ(rt->log().count(LogLevel::Error), 0u);
  }
}

TEST_F(IntroTest, ADamagedSettingsFileStartsWithTheDefaultsAndOneError) {
  // The percent signs are outside the Base64 alphabet, so the text already fails at decoding. The
  // file must survive unchanged, as the last check shows.
  data.write("SaveGame.dat", "%%% not a settings file %%%");
  start("German");
  EXPECT_EQ(rt->log().count(LogLevel::Error), 1u);
  EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 9);
  EXPECT_TRUE(SGamePackageSave::GetInstance().m_VoiceActive);
  EXPECT_EQ(rt->activeSceneIndex(), 1);
  EXPECT_EQ(data.read("SaveGame.dat"), "%%% not a settings file %%%");
}

TEST_F(IntroTest, WithoutAProgressPictureTheLoadStillGoesOn) {
  // Two scenes with one node each: the first holds an Intro and no picture for it to fill, the
  // second only has to be reachable.
  content.write("manifest.json", R"({"scenes":{"0":"scenes/a.json","1":"scenes/b.json"}})");
  content.write("scenes/a.json",
                R"({"scene":"A","nodes":[{"name":"A","components":[{"kind":"Intro"}]}]})");
  content.write("scenes/b.json", R"({"scene":"B","nodes":[{"name":"B"}]})");
  Runtime& r = World::start(content.path());
  ASSERT_TRUE(r.openScene(0));
  r.runFrames(10);
  EXPECT_EQ(r.activeSceneIndex(), 1);
  // No "languages" table there: one information line, no error.
  EXPECT_EQ(r.log().count(LogLevel::Error), 0u);
  EXPECT_TRUE(r.log().contains("Translations: Try create without TranslationData"));
}

TEST_F(IntroTest, TheAppsOwnLaunchSceneReachesItsMainScreen) {
  Runtime& app = World::start(NUKO_CONTENT_DIR);
  ASSERT_TRUE(app.openScene(0));
  app.runFor(1);
  EXPECT_EQ(app.activeSceneIndex(), 1);
  // Only the two ends of the sequence are compared, so the number of steps between them is free to
  // change with the content.
  std::vector<std::string> sprites = progressSprites();
  ASSERT_FALSE(sprites.empty());
  EXPECT_EQ(sprites.front(), "progress_0");
  EXPECT_EQ(sprites.back(), "progress_9");
  EXPECT_NE(app.find("SSoundManager"), nullptr);
  EXPECT_EQ(app.log().count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace nuko::test
