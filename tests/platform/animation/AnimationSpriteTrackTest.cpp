/*
 * Checks the sprite track of a state: timed keys from which the controller picks a sprite for the
 * image on its node. The fixture opens a scene whose image logs the sprite at each step, so the
 * tests can compare the whole list with state times worked out by hand. The load tests need no
 * runtime: they read graphs through a ResourceStore and check what a faulty or unresolved key
 * gives.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationController.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ImageView.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using nlohmann::json;

// An image that notes each animation step with the sprite it was given.
class StepImage : public ComponentOf<StepImage, ImageView> {
 public:
  static void describe(ClassBuilder<StepImage>& b) { b.kind("TestStepImage"); }
  std::vector<std::string> steps;
  // The base class handles the step first. An entry is added even when the sprite stays the same,
  // so the list shows how often the track was applied as well as what it showed.
  void onAnimationApplied() override {
    ImageView::onAnimationApplied();
    steps.push_back(sprite() ? sprite()->name() : "none");
  }
};

json key(double time, const char* sprite) {
  return {{"time", time}, {"sprite", sprite}};
}

// 10 frames a second: each update advances a state by 0.1 s.
class SpriteTrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerKind<StepImage>();  // named by the scene below
    rt.clock().setTargetFrameRate(10);
    for (const char* s : {"a", "b", "c"})
      content.writeJson(std::string("sprites/") + s + ".json", {{"size", {8, 8}}});
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/s.json"}}}});
    // The graph names no default state, and the tests rely on Walk, its first, being the one that
    // starts.
    content.writeJson(
        "animations/walk.json",
        {{"kind", "AnimationGraph"},
         {"parameters", {{{"name", "Go"}, {"value", 0}}}},
         {"states",
          {{{"name", "Walk"},
            {"length", 0.4},
            {"loop", true},
            // Authored out of order: sorted when the graph loads.
            {"sprites", {key(0.2, "sprites/b"), key(0, "sprites/a")}},
            {"transitions",
             {{{"to", "Once"}, {"parameter", "Go"}, {"condition", "Equals"}, {"threshold", 1}}}}},
           {{"name", "Once"},
            {"length", 0.2},
            {"sprites", {key(0.1, "sprites/c"), key(0.2, "sprites/a")}}},
           {{"name", "Still"}, {"length", 1}}}}});
    content.writeJson("scenes/s.json",
                      {{"nodes",
                        {{{"name", "Walker"},
                          {"components",
                           {{{"kind", "TestStepImage"}},
                            {{"kind", "AnimationController"}, {"Graph", "animations/walk"}}}}}}}});
    ASSERT_TRUE(rt.openScene(0)) << rt.log().entries().back().text;
    node = rt.find("Walker");
    image = node->getComponent<StepImage>();
    anim = node->getComponent<AnimationController>();
  }

  TempDir content;
  Runtime rt{{content.path()}};
  SceneNode* node = nullptr;
  StepImage* image = nullptr;
  AnimationController* anim = nullptr;
};

TEST_F(SpriteTrackTest, ALoopingTrackFlipsItsSpritesEveryPassAndTellsTheImageEachStep) {
  // Time 0.4 wraps to 0 and shows a again, and 0.6 wraps to 0.2, where b must already show: a key
  // holds from its own time on, even though the times are sums of 0.1 s steps.
  rt.runFrames(10);
  // State times 0, 0.1, ... 0.9: a pass is 0.4 s, the second key at 0.2.
  EXPECT_EQ(image->steps,
            (std::vector<std::string>{"a", "a", "b", "b", "a", "a", "b", "b", "a", "a"}));
  EXPECT_EQ(image->sprite()->name(), "a");
}

TEST_F(SpriteTrackTest, AHoldingTrackStartsOnItsFirstKeyAndStaysOnItsLast) {
  rt.runFrame();
  anim->setFloat("Go", 1);
  rt.runFrame();  // Walk at 0.1 s, then Once begins in the same update
  // Seven frames in all give eight steps, because the frame of the transition applies a for Walk
  // and then c for Once.
  rt.runFrames(5);
  // Once at 0 (before its first key: the first), 0.1, 0.2, then held at its
  // end.
  EXPECT_EQ(image->steps, (std::vector<std::string>{"a", "a", "c", "c", "a", "a", "a", "a"}));
}

TEST_F(SpriteTrackTest, AStateWithoutATrackLeavesTheSpriteAlone) {
  // Puts a on the image first, so there is a sprite to be left alone.
  rt.runFrame();
  anim->play("Still");
  image->steps.clear();
  rt.runFrames(3);
  EXPECT_TRUE(image->steps.empty());
  EXPECT_EQ(image->sprite()->name(), "a");
}

// One bad key fails the whole graph, and the error names it by its path, with indexes from 0.
TEST(SpriteTrackLoadTest, AKeyWithoutASpriteOrWithANegativeTimeFailsTheLoad) {
  TempDir content;
  content.writeJson("sprites/a.json", {{"size", {8, 8}}});
  content.writeJson(
      "animations/nosprite.json",
      {{"kind", "AnimationGraph"}, {"states", {{{"name", "S"}, {"sprites", {{{"time", 0}}}}}}}});
  content.writeJson("animations/early.json",
                    {{"kind", "AnimationGraph"},
                     {"states", {{{"name", "S"}, {"sprites", {key(-1, "sprites/a")}}}}}});
  ResourceStore store(content.path());
  struct Case {
    const char* name;
    const char* message;
  };
  for (Case c : {Case{"animations/nosprite", "/states/0/sprites/0/sprite: a key needs a sprite"},
                 Case{"animations/early", "/states/0/sprites/0/time"}}) {
    std::string error;
    EXPECT_FALSE(store.load<AnimationGraph>(c.name, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

// Differs from a key that names no sprite: the reference is still set, to a sprite with an empty
// picture and size 0 by 0, so a reader of the key finds an object and not null.
TEST(SpriteTrackLoadTest, AKeyWhoseSpriteFileIsMissingLoadsAndShowsNothing) {
  TempDir content;
  content.writeJson("animations/gone.json",
                    {{"kind", "AnimationGraph"},
                     {"states", {{{"name", "S"}, {"sprites", {key(0, "sprites/gone")}}}}}});
  ResourceStore store(content.path());
  std::string error;
  auto graph = store.load<AnimationGraph>("animations/gone", error);
  ASSERT_TRUE(graph) << error;
  const SpriteKey& k = graph->states.at(0).sprites.at(0);
  ASSERT_TRUE(k.sprite);
  EXPECT_TRUE(k.sprite->picture().empty());
  EXPECT_EQ(k.sprite->size(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace nuko::test
