#include "localization/LocalizedFixture.h"
#include "localization/TrImage.h"
#include "localization/TrString.h"
#include "localization/TrText.h"
#include "platform/ui/ImageView.h"

namespace nuko::test {
namespace {

// The menu template: a title (TrText on the root), a subtitle showing
// line 2, a flag picture and an inactive panel with texts of its own.
class LanguageRefreshTest : public LocalizedTest {
 protected:
  void SetUp() override {
    LocalizedTest::SetUp();
    menu = rt->instantiate("LocalizedMenu");
    ASSERT_NE(menu, nullptr) << rt->log().entries().back().text;
    rt->runFrame();
  }
  std::string flag() {
    auto& s = rt->find("Menu/Flag")->getComponent<ImageView>()->sprite();
    return s ? s->name() : "none";
  }

  SceneNode* menu = nullptr;
};

TEST_F(LanguageRefreshTest, TheTemplateFillsEveryActiveComponentOnItsFirstFrame) {
  EXPECT_EQ(textAt("Menu"), "Dreams");  // "Title" asked as "title"
  EXPECT_EQ(textAt("Menu/Subtitle"), "Sweet dreams");
  EXPECT_EQ(flag(), "flag_en");
  auto* text = menu->getComponent<TrText>();
  EXPECT_EQ(text->groupId, "menu");
  EXPECT_TRUE(classInfoOf<TrText>().field("stringId")->meta.readOnly);
  EXPECT_TRUE(classInfoOf<TrText>().field("groupId")->meta.readOnly);
}

TEST_F(LanguageRefreshTest, AChangeToFrenchRefreshesActiveNodesAndSkipsInactivePanels) {
  SceneNode* panel = rt->find("Menu/Panel");
  panel->setActive(true);
  rt->runFrame();  // the panel's first frame, in English
  EXPECT_EQ(textAt("Menu/Panel"), "Dreams");
  EXPECT_EQ(textAt("Menu/Panel/Inner"), "Good night");
  panel->setActive(false);

  setLanguage(7);
  Translation::GetInstance().resetLanguage(*menu);
  EXPECT_EQ(textAt("Menu"), "Rêves");
  EXPECT_EQ(textAt("Menu/Subtitle"), "Fais de beaux rêves");  // still line 2
  EXPECT_EQ(menu->find("Subtitle")->getComponent<TrString>()->CurrentIndex, 2);
  EXPECT_EQ(flag(), "flag_fr");
  EXPECT_EQ(textAt("Menu/Panel"), "Dreams");  // the old language
  EXPECT_EQ(textAt("Menu/Panel/Inner"), "Good night");

  // Shown again, it stays as it was until it is refreshed itself.
  panel->setActive(true);
  rt->runFrames(2);
  EXPECT_EQ(textAt("Menu/Panel/Inner"), "Good night");
  Translation::GetInstance().resetLanguage(*panel);
  EXPECT_EQ(textAt("Menu/Panel"), "Rêves");
  EXPECT_EQ(textAt("Menu/Panel/Inner"), "Bonne nuit");
}

TEST_F(LanguageRefreshTest, AnInactiveRootRefreshesNothing) {
  menu->setActive(false);
  setLanguage(7);
  Translation::GetInstance().resetLanguage(*menu);
  EXPECT_EQ(textAt("Menu"), "Dreams");
  EXPECT_EQ(textAt("Menu/Subtitle"), "Sweet dreams");
  EXPECT_EQ(flag(), "flag_en");
}

TEST_F(LanguageRefreshTest, NodesGoDepthFirstRootFirstAndTextsBeforePicturesBeforeLines) {
  // Put all three on one node, the TrString writing into the TrText's own
  // label: the line is what stays, and the picture comes between them.
  SceneNode& extra = menu->find("Flag")->createChild("Deep");
  auto& label = extra.addComponent<TextLabel>();
  auto& str = extra.addComponent<TrString>();
  str.TextToWrite = &label;
  str.strings = {{"", "line_1"}};
  str.CurrentIndex = 0;
  auto& image = extra.addComponent<TrImage>();
  image.defaultImage = Sprite::make("deep", {8, 8});
  image.Images = {{"fr", Sprite::make("deep_fr", {8, 8})}};
  extra.addComponent<TrText>().stringId = "title";
  rt->runFrame();
  rt->trace().clear();

  setLanguage(7);
  Translation::GetInstance().resetLanguage(*menu);
  std::vector<std::string> seen;
  for (auto& r : rt->trace().records()) {
    std::string what = r["event"] == "text" ? std::string(r["text"]) : std::string(r["sprite"]);
    seen.push_back(std::string(r["node"]) + " " + what);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Menu Rêves",
                      "Menu/Subtitle Fais de beaux rêves",
                      "Menu/Flag flag_fr",
                      "Menu/Flag/Deep Rêves",
                      "Menu/Flag/Deep deep_fr",
                      "Menu/Flag/Deep Dors bien",
                  }));
}

}  // namespace
}  // namespace nuko::test
