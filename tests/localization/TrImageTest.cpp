/*
 * Checks which sprite a TrImage puts into the ImageView on its node, and which entries its
 * authoring reset adds. The fixture's make() builds both components on one node; a test then sets
 * a language index, lets the first frame or a ResetImage() call do the filling, and reads the view
 * back. Two tests run a second Runtime over a temporary folder, to vary what the language table
 * holds.
 */
#include "localization/LocalizedFixture.h"
#include "localization/TrImage.h"
#include "platform/ui/ImageView.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

class TrImageTest : public LocalizedTest {
 protected:
  // Leaves "fr" and "de", which the small table does list, without an entry, so that the default
  // sprite has languages to appear in.
  TrImage& make() {
    SceneNode& n = rt->createRoot("Flag");
    view = &n.addComponent<ImageView>();
    TrImage& t = n.addComponent<TrImage>();
    t.defaultImage = fallback;
    t.Images = {{"es", es}, {"en", en}};
    return t;
  }
  std::string shown() const { return view->sprite() ? view->sprite()->name() : "none"; }

  std::shared_ptr<const Sprite> fallback = Sprite::make("default", {16, 16});
  std::shared_ptr<const Sprite> es = Sprite::make("es", {16, 16});
  std::shared_ptr<const Sprite> en = Sprite::make("en", {16, 16});
  ImageView* view = nullptr;
};

TEST_F(TrImageTest, ThePictureFollowsTheCodeInUse) {
  struct Case {
    int32_t language;
    const char* shown;
  };
  const Case cases[] = {
      {2, "en"},      {9, "default"},  // German is in the table but has no entry
      {5, "en"},                       // Japanese is not in the table: the code is "en"
      {1, "en"},                       // nor is Spanish: the "es" entry is never reached
      {7, "default"},
  };
  TrImage& t = make();
  rt->runFrame();
  EXPECT_EQ(shown(), "en");  // filled on the first frame
  for (const Case& c : cases) {
    setLanguage(c.language);
    t.ResetImage();
    EXPECT_EQ(shown(), c.shown) << c.language;
    // Falling back to another code must not overwrite the choice: index 5 is read as "en" and
    // still stays 5.
    EXPECT_EQ(Translation::GetInstance().SelectedLanguage, c.language);
  }
}

// Index 9 gives the default sprite on the fixture's table, which lists German. Here German is not
// listed, so the code becomes "en" and the "en" entry is found before the default is considered.
TEST_F(TrImageTest, TheEnglishPictureStandsInWhenTheTableLacksTheLanguage) {
  TempDir content;
  content.writeJson("resources/languages.json",
                    {{"kind", "TranslationData"},
                     {"OriginalText", {{"languageId", "en"}, {"translations", Json::array()}}},
                     {"Languages",
                      {{{"languageId", "en"}, {"translations", Json::array()}},
                       {{"languageId", "es"}, {"translations", Json::array()}}}}});
  Runtime fresh({content.path()});
  Translation::GetInstance().SelectedLanguage = 9;  // German, not in this table
  SceneNode& n = fresh.createRoot("Flag");
  auto& v = n.addComponent<ImageView>();
  auto& t = n.addComponent<TrImage>();
  t.defaultImage = fallback;
  t.Images = {{"es", es}, {"en", en}};
  fresh.runFrame();
  EXPECT_EQ(v.sprite(), en);
  // The same index showed "en" on the fixture's table; this table lists "es", so that entry is now
  // reached.
  Translation::GetInstance().SelectedLanguage = 1;
  t.ResetImage();
  EXPECT_EQ(v.sprite(), es);
}

// An entry that matches ends the search even when its sprite is null: neither the later "fr" entry
// nor the default takes its place.
TEST_F(TrImageTest, AnEmptyPictureClearsTheViewAndTheFirstEntryWins) {
  TrImage& t = make();
  t.Images.insert(t.Images.begin(), {"fr", nullptr});
  t.Images.push_back({"fr", es});
  // Gives the view a sprite beforehand, so that null after the frame proves it was cleared and not
  // merely left unfilled.
  view->setSprite(en);
  setLanguage(7);
  rt->runFrame();
  EXPECT_EQ(view->sprite(), nullptr);
  EXPECT_EQ(shown(), "none");
}

TEST_F(TrImageTest, AuthoringResetAddsOneEntryPerMissingLanguage) {
  TrImage& t = make();
  auto fr = Sprite::make("fr", {16, 16});
  t.Images = {{"fr", fr}, {"it", es}};
  t.onAuthoringReset();
  ASSERT_EQ(t.Images.size(), 4u);
  EXPECT_EQ(t.Images[0].languageId, "fr");
  EXPECT_EQ(t.Images[0].image, fr);         // kept
  EXPECT_EQ(t.Images[1].languageId, "it");  // not in the table, kept
  EXPECT_EQ(t.Images[2].languageId, "en");
  EXPECT_EQ(t.Images[2].image, fallback);
  EXPECT_EQ(t.Images[3].languageId, "de");
  EXPECT_EQ(t.Images[3].image, fallback);
  t.onAuthoringReset();  // nothing more to add
  EXPECT_EQ(t.Images.size(), 4u);
  EXPECT_TRUE(rt->log().entries().empty());
}

TEST_F(TrImageTest, AuthoringResetWithoutATableWritesOneLineAndStops) {
  TempDir empty;
  Runtime fresh({empty.path()});
  SceneNode& n = fresh.createRoot("Flag");
  n.addComponent<ImageView>();
  auto& t = n.addComponent<TrImage>();
  t.Images = {{"en", en}};
  t.onAuthoringReset();
  EXPECT_EQ(t.Images.size(), 1u);
  // Exactly one line also means that the translation service's own message about a missing table
  // is not written on this path.
  ASSERT_EQ(fresh.log().entries().size(), 1u);
  EXPECT_EQ(fresh.log().entries()[0].level, LogLevel::Info);
  EXPECT_EQ(fresh.log().entries()[0].text, "TrImage: Try create without TranslationData");
}

}  // namespace
}  // namespace nuko::test
