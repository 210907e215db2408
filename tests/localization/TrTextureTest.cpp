#include "localization/LocalizedFixture.h"
#include "localization/TrTexture.h"
#include "platform/ui/RawImageView.h"

namespace nuko::test {
namespace {

// A scrolling picture with an English and a French entry and a default, on
// the small table (English, French, German).
class TrTextureTest : public LocalizedTest {
 protected:
  void SetUp() override {
    LocalizedTest::SetUp();
    SceneNode& n = rt->createRoot("Roll");
    view = &n.addComponent<RawImageView>();
    t = &n.addComponent<TrTexture>();
    t->defaultTexture = fallback;
    t->Textures = {{"en", en}, {"fr", fr}};
  }
  std::shared_ptr<const Texture> fallback = Texture::make(4, 4);
  std::shared_ptr<const Texture> en = Texture::make(8, 8);
  std::shared_ptr<const Texture> fr = Texture::make(16, 16);
  RawImageView* view = nullptr;
  TrTexture* t = nullptr;
};

TEST_F(TrTextureTest, ThePictureFollowsTheLanguageAndTheRollKeepsItsPlace) {
  const std::pair<int32_t, std::shared_ptr<const Texture>*> cases[] = {
      {7, &fr}, {9, &fallback}, {2, &en}};  // German has no entry
  rt->runFrame();
  EXPECT_EQ(view->texture(), en);  // filled when first shown
  view->setUvRect({0, 0.4f, 1, 0.25f});
  for (const auto& [language, wanted] : cases) {
    setLanguage(language);
    // The language change reaches it on a node that is shown.
    Translation::GetInstance().resetLanguage(t->node());
    EXPECT_EQ(view->texture(), *wanted) << language;
    EXPECT_FLOAT_EQ(view->uvRect().y, 0.4f);
  }
}

TEST_F(TrTextureTest, AHiddenRollTakesTheLanguageInUseWhenShownAgain) {
  rt->runFrame();
  t->node().setActive(false);
  setLanguage(7);
  Translation::GetInstance().resetLanguage(*rt->roots()[0]);
  EXPECT_EQ(view->texture(), en);  // not reached while hidden
  t->node().setActive(true);
  EXPECT_EQ(view->texture(), fr);
}

}  // namespace
}  // namespace nuko::test
