/*
 * Checks how text from the system becomes a device language or run platform, and how the default
 * data folder is derived from environment variables. The language tests are table lookups; the
 * folder test changes the process environment, so it puts XDG_DATA_HOME back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/device/Device.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

TEST(DeviceTest, LocalesNameTheDeviceLanguage) {
  struct Case {
    const char* locale;
    DeviceLanguage want;
  };
  // Encoding and @ suffixes do not count, and "-" separates as "_" does. For Chinese the script or
  // region picks the variant, and a bare "zh" stays the general one. "C", "POSIX" and no locale
  // mean English, while an unlisted language gives Unknown.
  const Case cases[] = {
      {"es_ES.UTF-8", DeviceLanguage::Spanish},
      {"pt_BR", DeviceLanguage::Portuguese},
      {"zh_CN.UTF-8", DeviceLanguage::ChineseSimplified},
      {"zh_TW", DeviceLanguage::ChineseTraditional},
      {"zh_Hant_HK", DeviceLanguage::ChineseTraditional},
      {"zh-Hans", DeviceLanguage::ChineseSimplified},
      {"zh", DeviceLanguage::Chinese},
      {"ja_JP", DeviceLanguage::Japanese},
      {"ko_KR", DeviceLanguage::Korean},
      {"fr_CA", DeviceLanguage::French},
      {"it_IT", DeviceLanguage::Italian},
      {"de_DE@euro", DeviceLanguage::German},
      {"ru_RU", DeviceLanguage::Russian},
      {"tr_TR", DeviceLanguage::Turkish},
      {"en_GB", DeviceLanguage::English},
      {"C", DeviceLanguage::English},
      {"POSIX", DeviceLanguage::English},
      {"", DeviceLanguage::English},
      {"xx_YY", DeviceLanguage::Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(deviceLanguageFromLocale(c.locale), c.want) << c.locale;
  }
}

TEST(DeviceTest, LanguageNamesReadBackAndForgiveSpacing) {
  // Walks the enum's own entries, so a language added there is covered here too.
  for (const EnumEntry& e : enumEntries(DeviceLanguage{})) {
    EXPECT_EQ(parseDeviceLanguage(e.name), static_cast<DeviceLanguage>(e.value)) << e.name;
  }
  EXPECT_EQ(parseDeviceLanguage("Chinese Simplified"), DeviceLanguage::ChineseSimplified);
  EXPECT_EQ(parseDeviceLanguage("spanish"), DeviceLanguage::Spanish);
  EXPECT_EQ(parseDeviceLanguage("Klingon"), std::nullopt);
  EXPECT_STREQ(deviceLanguageName(DeviceLanguage::ChineseSimplified), "ChineseSimplified");
  EXPECT_EQ(parseRunPlatform("editor"), RunPlatform::WindowsEditor);
  EXPECT_EQ(parseRunPlatform("ios"), std::nullopt);
}

TEST(DeviceTest, TheDataFolderFollowsXdg) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because setenv() may invalidate the pointer from getenv(); after this, oldXdg only
  // tells whether the variable was set.
  std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(defaultDataFolder(), std::filesystem::path("/tmp/xdg-test/nuko"));
  setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the XDG rules say
  // Gives HOME a value if it has none, because a path cannot be built from the null that getenv()
  // would return below.
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/x", 1);
  EXPECT_EQ(defaultDataFolder(),
            std::filesystem::path(std::getenv("HOME")) / ".local" / "share" / "nuko");
  // A variable that was unset must be unset again, as an empty one is not the same.
  if (oldXdg) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace nuko::test
