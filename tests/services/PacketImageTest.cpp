/*
 * Checks how an image showing packed sprites places itself: the sprite's name is looked up in a
 * frame table, and a hit overwrites the rectangle's anchored position and size. The fixture writes
 * a small content directory, opens its scene and keeps one node's component; the tests then change
 * sprite, override or table and compare the rectangle through layoutOf. Much of it concerns when
 * nothing may move: an unknown name, a cleared sprite, a fresh table, an empty one or none.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationController.h"
#include "platform/scene/Runtime.h"
#include "services/PacketImage.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using nlohmann::json;

// Builds one table entry, with the rectangle written as x, y, width, height. The y values used
// below are negative because y points upwards and frames are placed from the top-left corner. The
// full size equals the 128 x 128 that SetUp gives the sprites.
json frame(const char* name, Rect r) {
  return {{"name", name},
          {"spriteSourceSize", {r.x, r.y, r.width, r.height}},
          {"sourceSize", {128, 128}}};
}

// A canvas with three packed-sprite images: one on the walk sheet, one
// also animated by a sprite track, and one without a table.
class PacketImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* s : {"walk_0", "walk_1", "jump_0", "moon"}) {
      content.writeJson(std::string("sprites/") + s + ".json", {{"size", {128, 128}}});
    }
    content.writeJson(
        "data/walk.json",
        {{"kind", "TexturePackerFrame"},
         {"frames", {frame("walk_0", {10, -20, 50, 60}), frame("walk_1", {4, -8, 40, 70})}}});
    content.writeJson("data/jump.json", {{"kind", "TexturePackerFrame"},
                                         {"frames", {frame("jump_0", {1, -2, 3, 4})}}});
    // walk_0 appears twice with different rectangles, so the layout tells which one was used: (1,
    // -1, 11, 11) or (7, -8, 9, 10).
    content.writeJson("data/twice.json",
                      {{"kind", "TexturePackerFrame"},
                       {"frames",
                        {frame("walk_0", {1, -1, 11, 11}), frame("walk_1", {4, -8, 40, 70}),
                         frame("walk_0", {7, -8, 9, 10})}}});
    content.writeJson("data/empty.json",
                      {{"kind", "TexturePackerFrame"}, {"frames", json::array()}});
    content.writeJson("animations/walk.json",
                      {{"kind", "AnimationGraph"},
                       {"states",
                        {{{"name", "Walk"},
                          {"length", 1},
                          {"sprites", {{{"time", 0}, {"sprite", "sprites/walk_0"}}}}}}}});
    // All three images start from this rectangle, the same as kStart. No frame in the tables
    // equals it, so a layout still at (3, 3, 30, 30) shows that nothing was applied.
    json rect = {{"kind", "UiRect"}, {"anchoredPosition", {3, 3}}, {"sizeDelta", {30, 30}}};
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/s.json"}}}});
    content.writeJson(
        "scenes/s.json",
        {{"nodes",
          {{{"name", "Canvas"},
            {"components", {{{"kind", "UiRect"}, {"sizeDelta", {400, 300}}}}},
            {"children",
             {{{"name", "Picture"},
               {"components", {rect, {{"kind", "PacketImage"}, {"frameData", "data/walk"}}}}},
              {{"name", "Animated"},
               {"active", false},
               {"components",
                {rect,
                 {{"kind", "PacketImage"}, {"frameData", "data/walk"}},
                 {{"kind", "AnimationController"}, {"Graph", "animations/walk"}}}}},
              {{"name", "Bare"}, {"components", {rect, {{"kind", "PacketImage"}}}}}}}}}}});
    // A fatal failure here keeps the test body from running, so image is not used while null; the
    // last log line tells why the scene did not open.
    ASSERT_TRUE(rt.openScene(0)) << rt.log().entries().back().text;
    image = rt.find("Canvas/Picture")->getComponent<PacketImage>();
  }
  ImageView::SpriteRef sprite(const std::string& name) {
    std::string error;
    auto s = rt.resources().load<Sprite>("sprites/" + name, error);
    EXPECT_TRUE(s) << error;
    return s;
  }
  std::shared_ptr<const TexturePackerFrame> table(const std::string& name) {
    std::string error;
    auto t = rt.resources().load<TexturePackerFrame>("data/" + name, error);
    EXPECT_TRUE(t) << error;
    return t;
  }
  // Anchored position and size delta, as one rectangle.
  static Rect layoutOf(const PacketImage& i) {
    Vec2 p = i.rect->anchoredPosition();
    Vec2 s = i.rect->sizeDelta();
    return {p.x, p.y, s.x, s.y};
  }

  // Declared before the runtime, which takes its path: members are destroyed in reverse order, so
  // the directory outlives the runtime using it.
  TempDir content;
  Runtime rt{{content.path()}};
  PacketImage* image = nullptr;
};

const Rect kStart{3, 3, 30, 30};

TEST_F(PacketImageTest, ASpriteOfTheTableMovesAndResizesTheImageAndAnUnknownOneLeavesIt) {
  EXPECT_EQ(image->spriteSourceSize.size(), 2u);
  EXPECT_EQ(image->sourceSize.at("walk_1"), (Vec2{128, 128}));
  // The steps build on each other, each starting from the layout the one before left. That is why
  // moon expects walk_1's rectangle, and the return to walk_0 shows that a miss does not stop
  // later hits.
  struct Step {
    const char* sprite;
    Rect layout;
  };
  const Step steps[] = {
      {"walk_0", {10, -20, 50, 60}},
      {"walk_1", {4, -8, 40, 70}},
      {"moon", {4, -8, 40, 70}},  // not in the table: stays
      {"walk_0", {10, -20, 50, 60}},
  };
  EXPECT_EQ(layoutOf(*image), kStart);
  for (const Step& s : steps) {
    image->setSprite(sprite(s.sprite));
    EXPECT_EQ(layoutOf(*image), s.layout) << s.sprite;
  }
  // Clearing the sprite leaves the image where it is.
  image->setSprite(nullptr);
  EXPECT_EQ(layoutOf(*image), (Rect{10, -20, 50, 60}));
}

// A sprite change looks up the displayed sprite, here the override. An animation step refreshes
// twice and the later refresh looks up the assigned sprite, so afterwards walk_1 is shown in
// walk_0's rectangle.
TEST_F(PacketImageTest, AnOverrideWinsASpriteChangeButAnAnimationStepEndsOnTheAssignedSprite) {
  image->setOverrideSprite(sprite("walk_1"));
  image->setSprite(sprite("walk_0"));
  EXPECT_EQ(layoutOf(*image), (Rect{4, -8, 40, 70}));  // the override's frame

  SceneNode* animated = rt.find("Canvas/Animated");
  auto* other = animated->getComponent<PacketImage>();
  other->setOverrideSprite(sprite("walk_1"));
  animated->setActive(true);
  EXPECT_EQ(layoutOf(*other), (Rect{4, -8, 40, 70}));
  rt.runFrame();  // the track writes walk_0: two refreshes, the last wins
  EXPECT_EQ(other->sprite()->name(), "walk_0");
  EXPECT_EQ(other->displayedSprite()->name(), "walk_1");
  EXPECT_EQ(layoutOf(*other), (Rect{10, -20, 50, 60}));
}

// A new table raises isTexturePackerReplace and leaves the rectangle alone. The flag stays up
// across refreshes that miss, here with walk_1 and a re-activation, and falls once jump_0 is found
// and applied.
TEST_F(PacketImageTest, ANewTableWithoutTheSpriteMovesNothingUntilTheSpriteIsInIt) {
  image->setSprite(sprite("walk_0"));
  image->setTexturePacker(table("jump"));
  EXPECT_TRUE(image->isTexturePackerReplace);
  EXPECT_EQ(layoutOf(*image), (Rect{10, -20, 50, 60}));  // not moved by the swap
  EXPECT_FALSE(image->spriteSourceSize.contains("walk_0"));

  image->setSprite(sprite("walk_1"));  // in neither the new table
  image->rect->node().setActive(false);
  image->rect->node().setActive(true);  // activation refreshes too
  EXPECT_EQ(layoutOf(*image), (Rect{10, -20, 50, 60}));
  EXPECT_TRUE(image->isTexturePackerReplace);

  image->setSprite(sprite("jump_0"));
  EXPECT_EQ(layoutOf(*image), (Rect{1, -2, 3, 4}));
  EXPECT_FALSE(image->isTexturePackerReplace);
}

TEST_F(PacketImageTest, ScenesSwapTablesByNameAndATableThatDoesNotLoadChangesNothing) {
  SceneNode& node = image->node();
  EXPECT_TRUE(node.callByName(Name("setTexturePacker"), Value("data/jump")));
  EXPECT_EQ(image->frameData->assetName(), "data/jump");
  EXPECT_TRUE(image->isTexturePackerReplace);
  // callByName returns true for the missing table too, so its result does not tell whether the
  // load worked. The table that is kept and the single logged error are checked instead.
  EXPECT_TRUE(node.callByName(Name("setTexturePacker"), Value("data/missing")));
  EXPECT_EQ(image->frameData->assetName(), "data/jump");
  EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
  EXPECT_NE(rt.log().entries().back().text.find("PacketImage on Canvas/Picture"),
            std::string::npos);
}

TEST_F(PacketImageTest, ARepeatedNameTakesTheLaterFrameInSetPositionAndInTheRefreshes) {
  image->setTexturePacker(table("twice"));
  image->setSprite(sprite("walk_0"));
  EXPECT_EQ(layoutOf(*image), (Rect{7, -8, 9, 10}));

  image->rect->setAnchoredPosition({0, 0});
  image->SetPosition();
  EXPECT_EQ(image->rect->anchorMin(), (Vec2{0, 1}));
  EXPECT_EQ(image->rect->anchorMax(), (Vec2{0, 1}));
  EXPECT_EQ(image->rect->pivot(), (Vec2{0, 1}));
  EXPECT_EQ(layoutOf(*image), (Rect{7, -8, 9, 10}));
  // Top-left anchoring: the anchored position is the offset of the image's
  // top-left corner from the canvas's; y upwards.
  EXPECT_EQ(image->rect->localPosition(), (Vec2{-200 + 7, 150 - 8}));
}

TEST_F(PacketImageTest, AnEmptyTableOrNoneNeverMovesTheImageAndSetPositionOnlyAnchorsIt) {
  auto* bare = rt.find("Canvas/Bare")->getComponent<PacketImage>();
  image->setTexturePacker(table("empty"));
  // Two ways to have no frames: image holds a table with zero entries, while bare was never given
  // one. Sprite change, override and animation step are tried on both.
  for (PacketImage* i : {image, bare}) {
    for (const char* s : {"walk_0", "walk_1"}) {
      i->setSprite(sprite(s));
      i->setOverrideSprite(sprite(s));
      i->onAnimationApplied();
    }
    EXPECT_EQ(layoutOf(*i), kStart);
    i->SetPosition();
    EXPECT_EQ(i->rect->pivot(), (Vec2{0, 1}));
    EXPECT_EQ(layoutOf(*i), kStart);
    EXPECT_TRUE(i->spriteSourceSize.empty());
  }
}

}  // namespace
}  // namespace nuko::test
