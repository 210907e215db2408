/*
 * Checks which sprite an image shows and when it refreshes, how sprites load from content, and how
 * a scene file gives an image its sprite. The first test drives a subclass that logs its refresh
 * callbacks, so their number and order can be compared, then reads the runtime's trace for what
 * changed on screen. The other two write small files into a temporary directory and load them
 * through a ResourceStore or a Runtime opened on it.
 */
#include <gtest/gtest.h>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ImageView.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

// A derived image, as a packed-sprite image is: it notes each refresh with
// the sprite it saw.
class NotingImage : public ComponentOf<NotingImage, ImageView> {
 public:
  static void describe(ClassBuilder<NotingImage>& b) { b.kind("NotingImage"); }
  std::vector<std::string> notes;
  void markAllDirty() override {
    ImageView::markAllDirty();
    notes.push_back("dirty:" + nameOf(displayedSprite()));
  }
  // The base version itself goes through markAllDirty(), so one call leaves two notes, here
  // "dirty:none" and then "animated:none". Noting before the base call would swap them.
  void onAnimationApplied() override {
    ImageView::onAnimationApplied();
    notes.push_back("animated:" + nameOf(sprite()));
  }
  static std::string nameOf(const SpriteRef& s) { return s ? s->name() : "none"; }
};

using Notes = std::vector<std::string>;

TEST(ImageViewTest, RefreshesOnSpriteOverrideActivationAndAnimation) {
  Runtime rt;
  rt.trace().setRecording(true);
  SceneNode& node = rt.createRoot("Picture");
  auto& image = node.addComponent<NotingImage>();
  EXPECT_EQ(image.notes, (Notes{"dirty:none"}));  // became active
  image.notes.clear();

  auto moon = Sprite::make("moon", {64, 32});
  auto sun = Sprite::make("sun", {16, 16});
  image.setSprite(moon);
  image.setSprite(moon);  // no change, no refresh
  image.setOverrideSprite(sun);
  EXPECT_EQ(image.displayedSprite(), sun);
  // The override still covers the image's own sprite, so clearing that sprite refreshes with sun
  // again; "none" comes only once the override is gone too.
  image.setSprite(nullptr);
  image.setOverrideSprite(nullptr);
  image.onAnimationApplied();
  node.setActive(false);
  node.setActive(true);
  EXPECT_EQ(image.notes, (Notes{"dirty:moon", "dirty:sun", "dirty:sun", "dirty:none", "dirty:none",
                                "animated:none", "dirty:none"}));

  // The trace shows what is seen: the sprite under an override is hidden.
  std::vector<std::string> shown;
  // The six refreshes noted above leave three records, since one that shows the same sprite as
  // before adds nothing.
  for (auto& r : rt.trace().recordsOf("sprite")) {
    shown.push_back(r["sprite"].is_null() ? "none" : r["sprite"].get<std::string>());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"moon", "sun", "none"}));
}

TEST(ImageViewTest, SpritesLoadFromDescriptionsOrPicturesAndBadOnesFailClearly) {
  TempDir content;
  content.writeJson("sprites/moon.json", {{"size", {64, 32}}});
  content.writeJson("sprites/piece.json",
                    {{"name", "frame_07"}, {"rect", {8, 16, 40, 20}}, {"picture", "sheet.png"}});
  // The smallest PNG header: signature, IHDR length, "IHDR", 3 x 5 pixels.
  std::string png = "\x89PNG\r\n\x1a\n";
  // The explicit length of 16 is needed because the literal holds zero bytes; without it the
  // string would stop at the first one and be empty.
  png += std::string("\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x05", 16);
  png += std::string(17, '\0');
  content.write("sprites/star.png", png);
  content.writeJson("sprites/bad.json", {{"size", {"wide", 2}}});
  content.writeJson("sprites/nosize.json", {{"name", "x"}});
  content.write("sprites/fake.png", "not a picture");

  ResourceStore store(content.path());
  std::string error;
  auto moon = store.load<Sprite>("sprites/moon", error);
  ASSERT_TRUE(moon) << error;
  EXPECT_EQ(moon->name(), "moon");
  EXPECT_EQ(moon->size(), (Vec2{64, 32}));
  // No size is given and sheet.png is never written, yet the sprite loads: the rect is enough, and
  // the name field wins over the file's name.
  auto piece = store.load<Sprite>("sprites/piece", error);
  ASSERT_TRUE(piece) << error;
  EXPECT_EQ(piece->name(), "frame_07");
  EXPECT_EQ(piece->rect(), (Rect{8, 16, 40, 20}));
  auto star = store.load<Sprite>("sprites/star", error);
  ASSERT_TRUE(star) << error;
  EXPECT_EQ(star->size(), (Vec2{3, 5}));

  struct Bad {
    const char* name;
    const char* message;
  };
  for (Bad bad : {Bad{"sprites/bad", "/size"}, Bad{"sprites/nosize", "needs a size"},
                  Bad{"sprites/fake", "not a PNG"}, Bad{"sprites/gone", "no sprite"}}) {
    // The string is reused, so a message left from the previous name must not pass for this one's.
    error.clear();
    EXPECT_FALSE(store.load<Sprite>(bad.name, error)) << bad.name;
    EXPECT_NE(error.find(bad.message), std::string::npos) << bad.name << ": " << error;
  }
}

TEST(ImageViewTest, AScenePicksItsSpriteByName) {
  TempDir content;
  content.writeJson("sprites/moon.json", {{"size", {64, 32}}});
  content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/s.json"}}}});
  content.writeJson(
      "scenes/s.json",
      {{"nodes",
        {{{"name", "Sky"},
          {"components",
           {{{"kind", "ImageView"}, {"sprite", "sprites/moon"}, {"color", {1, 0.5, 0.25}}}}}}}}});
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  auto* image = rt.find("Sky")->getComponent<ImageView>();
  ASSERT_TRUE(image && image->sprite());
  EXPECT_EQ(image->sprite()->name(), "moon");
  // Three authored numbers leave the alpha at 1.
  EXPECT_EQ(image->color(), (Color{1, 0.5f, 0.25f, 1}));
  // The colour is the graphic's, whichever widget carries it.
  EXPECT_EQ(rt.find("Sky")->getComponent<UiGraphic>(), image);
}

}  // namespace
}  // namespace nuko::test
