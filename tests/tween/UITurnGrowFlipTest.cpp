// The rotation, scale, sprite and move-to-target tweens, through the real
// engine on the virtual clock.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ImageView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"
#include "tween/TweenTestSupport.h"
#include "tween/UIRotationTween.h"
#include "tween/UIScaleTween.h"
#include "tween/UISpriteTween.h"
#include "tween/UITransformToObjectTween.h"

namespace nuko::test {
namespace {

using Strings = std::vector<std::string>;

// Returns the angle in degrees between two unit rotations. The absolute value is needed because q
// and -q are the same rotation, and fmin keeps a dot product rounded above 1 from making acos
// return NaN. For a quarter turn against identity the dot is 0.7071, acos gives 45 degrees, and
// doubling gives 90.
float angleBetween(Quat a, Quat b) {
  float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2 * std::acos(std::fmin(1.0f, dot)) * 180 / 3.14159265f;
}

class UITurnGrowFlipTest : public TweenComponentTest {};

TEST_F(UITurnGrowFlipTest, RotationTurnsThroughEulerAnglesAndRunsOnceInALife) {
  auto& turn = rt->createRoot("Turn").addComponent<UIRotationTween>();
  turn.From = {0, 0, 0};
  turn.To = {0, 0, 360};
  turn.Duration = 0.4f;
  turn.AutoStart = true;
  note(turn.OnStart, "start");
  note(turn.OnCompleted, "completed");
  note(turn.OnStartReverse, "startReverse");
  note(turn.OnCompletedReverse, "completedReverse");
  std::vector<float> z;
  runFrames(12, [&](int) { z.push_back(turn.node().eulerAngles().z); });
  // The ends 0 and 360 are the same rotation, so blending the rotations themselves would not move
  // at all; passing 180 proves that the angles are interpolated. At 36 degrees a frame five steps
  // make 180, and the tolerance is less than one step.
  EXPECT_NEAR(z[5], 180.0f, 20.0f);  // half way round
  EXPECT_LT(angleBetween(turn.node().rotation(), Quat::identity()), 0.01f);
  EXPECT_EQ(journal, (Strings{"start", "completed"}));

  // Unlike the position and sprite tweens, this one does not launch again on reactivation. The
  // wait of 1.0 s would be enough for a whole second run to show in the journal.
  turn.node().setActive(false);
  turn.node().setActive(true);
  rt->runFor(1.0);
  EXPECT_EQ(journal, (Strings{"start", "completed"}));
  EXPECT_TRUE(turn.played());  // kept across the reactivation
  turn.ToggleTween();          // so the toggle runs backward
  rt->runFor(0.5);
  EXPECT_EQ(journal, (Strings{"start", "completed", "startReverse", "completedReverse"}));
  EXPECT_FALSE(turn.played());
}

TEST_F(UITurnGrowFlipTest, RotationStopEndsEveryTweenOnTheNodeAndKeepsTheFlags) {
  auto& turn = rt->createRoot("Turn").addComponent<UIRotationTween>();
  turn.To = {0, 90, 0};
  turn.Duration = 1;
  rt->runFrame();
  turn.PlayTween(false);
  rt->runFor(0.2);
  turn.stop();
  EXPECT_EQ(engine().tweenCount(), 0u);
  // Stopping removes the tween but leaves played set, and the node stays at the angle it had
  // reached.
  EXPECT_TRUE(turn.played());
  Vec3 held = turn.node().eulerAngles();
  rt->runFor(0.2);
  EXPECT_EQ(turn.node().eulerAngles(), held);
}

TEST_F(UITurnGrowFlipTest, ScalePauseResumeAndIsPlayingBeforeCompletedListeners) {
  auto& grow = rt->createRoot("Grow").addComponent<UIScaleTween>();
  grow.From = {1, 1, 1};
  grow.To = {2, 2, 2};
  grow.Duration = 0.4f;
  std::vector<bool> playingWhenCompleted;
  // The playing state is cleared before the listeners are called, so they read false. The number
  // tween does it the other way round and still counts as running while its listeners are called.
  grow.OnCompleted.addListener([&] { playingWhenCompleted.push_back(grow.IsPlaying()); });
  rt->runFrame();
  grow.PlayTween(false);
  EXPECT_TRUE(grow.IsPlaying());
  rt->runFor(0.2);
  float halfway = grow.node().localScale().x;
  // Five of ten frames have run at 0.1 a frame, which gives 1.5.
  EXPECT_NEAR(halfway, 1.5f, 0.06f);
  grow.Pause();
  EXPECT_FALSE(grow.IsPlaying());
  rt->runFor(0.4);
  EXPECT_EQ(grow.node().localScale().x, halfway);  // held where it was
  grow.Resume();
  EXPECT_TRUE(grow.IsPlaying());
  rt->runFrame();
  EXPECT_GT(grow.node().localScale().x, halfway);  // continues, not restarted
  // One frame after the pause adds about 0.1. Had the paused 0.4 s counted, the run would have
  // jumped to its end at 2.
  EXPECT_LT(grow.node().localScale().x, halfway + 0.2f);
  rt->runFor(0.4);
  EXPECT_EQ(grow.node().localScale(), grow.To);
  EXPECT_EQ(playingWhenCompleted, std::vector<bool>{false});
  EXPECT_FALSE(grow.IsPlaying());
}

TEST_F(UITurnGrowFlipTest, ScaleResetPositionsShowsFromOnceAndTheRunGoesOn) {
  auto& grow = rt->createRoot("Grow").addComponent<UIScaleTween>();
  grow.To = {3, 3, 3};
  grow.Duration = 0.4f;
  rt->runFrame();
  grow.PlayTween(false);
  rt->runFor(0.2);
  float before = grow.node().localScale().x;
  // This writes From and clears played but does not touch the tween, so the next frame overwrites
  // the scale with the value for the run's own progress.
  grow.ResetPositions();
  EXPECT_EQ(grow.node().localScale(), grow.From);
  EXPECT_FALSE(grow.played());
  rt->runFrame();
  EXPECT_GT(grow.node().localScale().x, before);  // from its own progress
  rt->runFor(0.4);
  EXPECT_EQ(grow.node().localScale(), grow.To);
}

TEST_F(UITurnGrowFlipTest, ScaleActivationShowsFromAndBackwardRunUsesItsOwnUpdate) {
  auto& grow = rt->createRoot("Grow").addComponent<UIScaleTween>();
  grow.To = {2, 1, 1};
  grow.Duration = 0.2f;
  note(grow.OnStartReverse, "startReverse");
  note(grow.OnCompletedReverse, "completedReverse");
  rt->runFrame();
  // Only the backward events are journalled, so this forward run leaves no entry. It sets played,
  // and the second toggle therefore goes backward.
  grow.ToggleTween();
  rt->runFor(0.3);
  grow.ToggleTween();
  EXPECT_TRUE(grow.IsPlaying());
  rt->runFor(0.3);
  EXPECT_EQ(grow.node().localScale(), grow.From);
  EXPECT_FALSE(grow.IsPlaying());
  EXPECT_EQ(journal, (Strings{"startReverse", "completedReverse"}));
  // A scale that belongs to neither end shows that activation itself writes From, where the
  // position tween leaves its node as it is.
  grow.node().setLocalScale({5, 5, 5});
  grow.node().setActive(false);
  grow.node().setActive(true);
  EXPECT_EQ(grow.node().localScale(), grow.From);
}

class UISpriteTweenTest : public TweenComponentTest {
 protected:
  // Makes a tween with pages page0, page1 and so on; zero leaves the list empty. The run of 0.3 s
  // is seven and a half frames, so ten frames cover it.
  UISpriteTween& flipBook(size_t sprites) {
    SceneNode& n = rt->createRoot("Book");
    auto& t = n.addComponent<UISpriteTween>();
    for (size_t i = 0; i < sprites; ++i) {
      t.ImageSpriteList.push_back(Sprite::make("page" + std::to_string(i), {10, 10}));
    }
    t.Duration = 0.3f;
    note(t.OnStart, "start");
    note(t.OnCompleted, "completed");
    note(t.OnStartReverse, "startReverse");
    note(t.OnCompletedReverse, "completedReverse");
    return t;
  }
  // Gives an empty string when the image has no sprite. The image is not added by the fixture, so
  // the tween must bring it.
  static std::string shown(const UISpriteTween& t) {
    auto& s = t.node().getComponent<ImageView>()->sprite();
    return s ? s->name() : "";
  }
  // The pages shown frame by frame, each change once.
  std::vector<std::string> pagesWhileRunning(const UISpriteTween& t, int frames) {
    std::vector<std::string> pages;
    runFrames(frames, [&](int) {
      // Repeats of the page last noted are dropped, so page0, page0, page1 becomes two entries. A
      // page that came back later would be noted again, so a flicker would fail the comparison.
      if (pages.empty() || pages.back() != shown(t)) pages.push_back(shown(t));
    });
    return pages;
  }
};

TEST_F(UISpriteTweenTest, ThreeSpritesForwardThenBackAndDeactivationShowsTheFirst) {
  auto& book = flipBook(3);
  rt->runFrame();
  EXPECT_EQ(shown(book), "page0");
  book.PlayTween();
  EXPECT_EQ(pagesWhileRunning(book, 10), (Strings{"page0", "page1", "page2"}));
  book.ReverseTween();
  EXPECT_EQ(pagesWhileRunning(book, 10), (Strings{"page2", "page1", "page0"}));
  EXPECT_EQ(journal, (Strings{"start", "completed", "startReverse", "completedReverse"}));

  book.PlayTween();
  rt->runFor(0.4);
  EXPECT_EQ(shown(book), "page2");
  // Here it is the deactivation, not the next activation, that puts the first page back and clears
  // played.
  book.node().setActive(false);
  EXPECT_EQ(shown(book), "page0");
  EXPECT_FALSE(book.played());
}

TEST_F(UISpriteTweenTest, OneSpriteShowsItThroughoutAndStillRaisesEvents) {
  auto& book = flipBook(1);
  rt->runFrame();
  book.ToggleTween();
  EXPECT_EQ(pagesWhileRunning(book, 10), (Strings{"page0"}));
  book.ToggleTween();
  EXPECT_EQ(pagesWhileRunning(book, 10), (Strings{"page0"}));
  EXPECT_EQ(journal, (Strings{"start", "completed", "startReverse", "completedReverse"}));
}

TEST_F(UISpriteTweenTest, AnEmptyListRaisesTheEventsAndChangesNothing) {
  auto& book = flipBook(0);
  auto keep = Sprite::make("authored", {4, 4});
  // A sprite that is not in the list reveals any write by the tween, including the return to the
  // first page on deactivation, which has no page to take here.
  book.node().getComponent<ImageView>()->setSprite(keep);
  rt->runFrame();
  book.PlayTween();
  rt->runFor(0.4);
  book.ReverseTween();
  rt->runFor(0.4);
  book.node().setActive(false);
  EXPECT_EQ(shown(book), "authored");
  EXPECT_EQ(journal, (Strings{"start", "completed", "startReverse", "completedReverse"}));
  EXPECT_EQ(rt->log().count(LogLevel::Error), 0u);
}

TEST_F(UISpriteTweenTest, AutoStartComesAgainAfterAReactivation) {
  auto& book = flipBook(2);
  book.AutoStart = true;
  rt->runFor(0.4);
  book.node().setActive(false);
  // A second activation allows a second automatic run, which ends on page1, the last of the two.
  book.node().setActive(true);
  rt->runFor(0.4);
  EXPECT_EQ(count("start"), 2u);
  EXPECT_EQ(shown(book), "page1");
}

class UITransformToObjectTweenTest : public TweenComponentTest {
 protected:
  // The flyer is posed before the tween is added, because the tween takes its home pose at
  // creation; posed afterwards, the node would have another home than the tests expect.
  void SetUp() override {
    SceneNode& t = rt->createRoot("Target");
    target = &t.addComponent<UiRect>();
    t.setPosition({200, -50, 7});
    t.setEulerAngles({0, 0, 90});
    SceneNode& n = rt->createRoot("Flyer");
    n.addComponent<UiRect>();
    n.setPosition({10, 20, 30});  // depth that the tween takes away
    n.setEulerAngles({0, 0, 10});
    fly = &n.addComponent<UITransformToObjectTween>();
    fly->Target = target;
    fly->Duration = 0.4f;
    note(fly->OnStart, "start");
    note(fly->OnCompleted, "completed");
    note(fly->OnReverseStart, "reverseStart");
    note(fly->OnReverseCompleted, "reverseCompleted");
  }
  UiRect* target = nullptr;
  UITransformToObjectTween* fly = nullptr;
};

TEST_F(UITransformToObjectTweenTest, HomePoseIsTakenAtCreationAndDepthGoesToZero) {
  EXPECT_EQ(fly->originalPosition(), (Vec2{10, 20}));
  EXPECT_EQ(fly->node().position(), (Vec3{10, 20, 0}));
  EXPECT_LT(angleBetween(fly->node().rotation(), Quat::fromEuler({0, 0, 10})), 0.01f);
}

TEST_F(UITransformToObjectTweenTest, ForwardEndsExactlyOnTheTargetAndBackwardReturnsHome) {
  for (EaseType ease : {EaseType::Linear, EaseType::EaseOutBack}) {
    journal.clear();
    fly->Ease = ease;
    // Reactivation puts the node back at its home pose, so both curves start from the same place.
    fly->node().setActive(false);
    fly->node().setActive(true);  // home again
    rt->runFrame();
    fly->PlayTween();
    // Keeps the largest x of all the frames, since an overshoot in mid-run would not show in the
    // final position.
    float furthest = 0;
    runFrames(12, [&](int) {
      furthest = std::max(furthest, fly->node().position().x);
      EXPECT_EQ(fly->node().position().z, 0.0f);
    });
    EXPECT_EQ(fly->node().position(), (Vec3{200, -50, 0}));
    EXPECT_LE(furthest, 200.0f);  // an overshooting curve holds at the target
    EXPECT_LT(angleBetween(fly->node().rotation(), target->node().rotation()), 0.01f);
    fly->ReverseTween();
    rt->runFor(0.5);
    EXPECT_EQ(fly->node().position(), (Vec3{10, 20, 0}));
    EXPECT_LT(angleBetween(fly->node().rotation(), fly->originalRotation()), 0.01f);
    EXPECT_EQ(journal, (Strings{"start", "completed", "reverseStart", "reverseCompleted"}));
  }
}

TEST_F(UITransformToObjectTweenTest, FollowsATargetThatMoves) {
  rt->runFrame();
  fly->PlayTween();
  rt->runFor(0.2);
  // The target moves half way through the run. Ending on the new place shows that its position is
  // not fixed when the run starts.
  target->node().setPosition({-100, 100, 0});
  rt->runFor(0.3);
  EXPECT_EQ(fly->node().position(), (Vec3{-100, 100, 0}));
}

TEST_F(UITransformToObjectTweenTest, WithoutATargetTheRunRaisesItsEventsAndMovesNothing) {
  // With no target the run still takes its time and raises its events in both directions, but the
  // pose is not written.
  fly->Target.reset();
  rt->runFrame();
  fly->PlayTween();
  rt->runFor(0.5);
  fly->ReverseTween();
  rt->runFor(0.5);
  EXPECT_EQ(fly->node().position(), (Vec3{10, 20, 0}));
  EXPECT_EQ(journal, (Strings{"start", "completed", "reverseStart", "reverseCompleted"}));
}

}  // namespace
}  // namespace nuko::test
