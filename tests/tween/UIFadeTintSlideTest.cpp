// The alpha, colour and position tweens and their shared life cycle, through
// the real engine on the virtual clock.

#include <gtest/gtest.h>

#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "tween/TweenTestSupport.h"
#include "tween/UIAlphaTween.h"
#include "tween/UIColorTween.h"
#include "tween/UIPositionTween.h"

namespace nuko::test {
namespace {

using Strings = std::vector<std::string>;

class UIFadeTintSlideTest : public TweenComponentTest {
 protected:
  // Two events are enough here, because this tween raises the same pair in both directions.
  // Nothing adds a GroupAlpha, yet alphaOf dereferences one unchecked, so the tween itself must
  // bring it to the node.
  UIAlphaTween& alphaTween(float from, float to, float duration) {
    auto& t = rt->createRoot("Fade").addComponent<UIAlphaTween>();
    t.From = from;
    t.To = to;
    t.Duration = duration;
    note(t.OnStart, "start");
    note(t.OnCompleted, "completed");
    return t;
  }
  UIColorTween& colorTween() {
    SceneNode& n = rt->createRoot("Tint");
    n.addComponent<UiRect>();
    n.addComponent<ImageView>();
    auto& t = n.addComponent<UIColorTween>();
    t.From = {1, 0, 0, 1};
    t.To = {0, 0, 1, 0.5f};
    t.Duration = 0.2f;
    note(t.OnStart, "start");
    note(t.OnCompleted, "completed");
    note(t.OnStartReverse, "startReverse");
    note(t.OnCompletedReverse, "completedReverse");
    return t;
  }
  // At an even pace x moves 10 units a frame, which is what the limits of 30 and 70 in the tests
  // below are measured against.
  UIPositionTween& positionTween() {
    auto& t = rt->createRoot("Slide").addComponent<UIPositionTween>();
    t.From = {0, 0};
    t.To = {100, 50};
    t.Duration = 0.4f;
    note(t.OnStart, "start");
    note(t.OnCompleted, "completed");
    note(t.OnReverseStart, "reverseStart");
    note(t.OnReverseCompleted, "reverseCompleted");
    return t;
  }
  static float alphaOf(const Component& c) { return c.node().getComponent<GroupAlpha>()->alpha(); }
  static Vec2 positionOf(const Component& c) {
    return c.node().getComponent<UiRect>()->anchoredPosition();
  }
};

TEST_F(UIFadeTintSlideTest, AlphaReverseOnAFreshComponentRunsBackRaisingBothEvents) {
  auto& fade = alphaTween(0.2f, 0.8f, 0.4f);
  rt->runFrame();  // first frame: the alpha shows From
  EXPECT_FLOAT_EQ(alphaOf(fade), 0.2f);
  fade.ReverseTween();
  std::vector<float> seen;
  runFrames(10, [&](int) { seen.push_back(alphaOf(fade)); });
  // The span is 0.6 over ten frames, so an even first step leaves 0.8 - 0.06 = 0.74. A run that
  // began at From would fail here.
  EXPECT_GT(seen.front(), 0.7f);  // starts at To
  EXPECT_FLOAT_EQ(seen.back(), 0.2f);
  EXPECT_EQ(journal, (Strings{"start", "completed"}));
}

TEST_F(UIFadeTintSlideTest, AlphaStopEndsTheFadeAndAutoStartBeginsAFreshOne) {
  auto& fade = alphaTween(0, 1, 1);
  fade.AutoStart = true;
  rt->runFor(0.4);
  EXPECT_NEAR(alphaOf(fade), 0.4f, 0.05f);
  EXPECT_EQ(engine().tweenCount(fade.node()), 1u);
  // Stopping removes the tween and clears the automatic launch mark but leaves AutoStart set,
  // which is why the next frame launches again. It raises no completed event, so the journal ends
  // with two starts and one completion.
  fade.Stop();
  EXPECT_EQ(engine().tweenCount(fade.node()), 0u);
  EXPECT_FALSE(fade.autoLaunched());
  float held = alphaOf(fade);
  rt->runFrame();  // the automatic run starts again, from From
  EXPECT_EQ(engine().tweenCount(fade.node()), 1u);
  EXPECT_LT(alphaOf(fade), held);
  rt->runFor(1.0);
  EXPECT_FLOAT_EQ(alphaOf(fade), 1.0f);
  EXPECT_EQ(journal, (Strings{"start", "start", "completed"}));
}

TEST_F(UIFadeTintSlideTest, ZeroDurationEndsAtOnceOnTheEndValue) {
  auto& fade = alphaTween(1, 0, 0);
  rt->runFrame();
  // The alpha stands at 1, so reading 0 after a single frame proves that the end value is written
  // even when there is no time to interpolate over.
  fade.PlayTween();
  rt->runFrame();
  EXPECT_FLOAT_EQ(alphaOf(fade), 0.0f);
  EXPECT_EQ(journal, (Strings{"start", "completed"}));
  EXPECT_EQ(engine().tweenCount(), 0u);
}

TEST_F(UIFadeTintSlideTest, ColorReverseFirstDoesNothingAndTogglesRaiseFourEventsInOrder) {
  auto& tint = colorTween();
  rt->runFrame();
  auto& image = *tint.node().getComponent<UiGraphic>();
  EXPECT_EQ(image.color(), tint.From);
  // Unlike the alpha tween, this one runs backward only after a forward run has set played; until
  // then the call starts no tween and raises nothing.
  tint.ReverseTween();
  rt->runFor(0.4);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(engine().tweenCount(), 0u);

  tint.ToggleTween();
  // The flag flips inside the toggle call, before a frame has run, and it decides the direction of
  // the next toggle.
  EXPECT_TRUE(tint.played());
  rt->runFor(0.4);
  EXPECT_EQ(image.color(), tint.To);
  tint.ToggleTween();
  EXPECT_FALSE(tint.played());
  rt->runFor(0.4);
  EXPECT_EQ(image.color(), tint.From);
  EXPECT_EQ(journal, (Strings{"start", "completed", "startReverse", "completedReverse"}));
}

TEST_F(UIFadeTintSlideTest, ColorTweenTintsWhicheverWidgetTheNodeCarries) {
  SceneNode& n = rt->createRoot("Text");
  auto& label = n.addComponent<TextLabel>();
  auto& tint = n.addComponent<UIColorTween>();
  tint.To = {0, 1, 0, 1};
  tint.Duration = 0.1f;
  tint.AutoStart = true;
  rt->runFor(0.2);
  EXPECT_EQ(label.color(), (Color{0, 1, 0, 1}));
  // The tween uses the label it finds; a count of two would mean that it had added a graphic of
  // its own.
  EXPECT_EQ(n.getComponents<UiGraphic>().size(), 1u);
}

TEST_F(UIFadeTintSlideTest, PositionPlayTwiceRequestsOneRunAndForceRestartsFromFrom) {
  auto& slide = positionTween();
  rt->runFrame();
  slide.PlayTween(false);
  // Without force, a second request is dropped and does not stack another tween on the node.
  slide.PlayTween(false);
  EXPECT_EQ(engine().tweenCount(slide.node()), 1u);
  rt->runFor(0.5);
  EXPECT_EQ(positionOf(slide), slide.To);
  EXPECT_EQ(journal, (Strings{"start", "completed"}));

  slide.PlayTween(true);  // a second forward run, from From
  rt->runFrame();
  Vec2 first = positionOf(slide);
  // The node stood at 100, so a small x shows that the forced run jumped back to From; one even
  // step gives 10.
  EXPECT_LT(first.x, 30.0f);
  rt->runFor(0.5);
  EXPECT_EQ(positionOf(slide), slide.To);
  EXPECT_EQ(journal, (Strings{"start", "completed", "start", "completed"}));
}

TEST_F(UIFadeTintSlideTest, PositionForcedReverseOnAFreshComponentRunsBackAndLeavesPlayedClear) {
  auto& slide = positionTween();
  rt->runFrame();
  slide.ReverseTween(false);  // not played: nothing
  EXPECT_EQ(engine().tweenCount(), 0u);
  // Force skips the check on played and runs from To, but the flag stays clear. After one even
  // step x is about 90.
  slide.ReverseTween(true);
  EXPECT_FALSE(slide.played());
  rt->runFrame();
  EXPECT_GT(positionOf(slide).x, 70.0f);  // from To
  rt->runFor(0.5);
  EXPECT_EQ(positionOf(slide), slide.From);
  EXPECT_EQ(journal, (Strings{"reverseStart", "reverseCompleted"}));
}

TEST_F(UIFadeTintSlideTest, AutoStartRunsAgainAfterReactivationWithoutResetByTheActivation) {
  auto& slide = positionTween();
  slide.AutoStart = true;
  rt->runFor(0.6);
  EXPECT_EQ(positionOf(slide), slide.To);
  EXPECT_TRUE(slide.played());

  slide.node().setActive(false);
  slide.node().setActive(true);
  // Switching the node off and on clears both marks, and that alone lets AutoStart launch a second
  // time.
  EXPECT_FALSE(slide.played());
  EXPECT_FALSE(slide.autoLaunched());
  EXPECT_EQ(positionOf(slide), slide.To);  // the activation leaves it be
  rt->runFrame();                          // the automatic run starts here
  EXPECT_TRUE(slide.autoLaunched());
  EXPECT_LT(positionOf(slide).x, 30.0f);  // its first update goes back to From
  rt->runFor(0.5);
  EXPECT_EQ(positionOf(slide), slide.To);
  EXPECT_EQ(count("start"), 2u);
  EXPECT_EQ(count("completed"), 2u);
}

TEST_F(UIFadeTintSlideTest, ALoopingRunNeverCompletesAndAToggleRunsBackBesideIt) {
  for (LoopType loop : {LoopType::Loop, LoopType::PingPong}) {
    journal.clear();
    auto& slide = positionTween();
    slide.Loop = loop;
    rt->runFrame();
    slide.ToggleTween();
    rt->runFor(1.0);
    EXPECT_EQ(count("start"), 1u);
    // Two cycles of 0.4 s fit into 1.0 s. The completed event comes once a cycle, whereas start
    // comes once for the whole run.
    EXPECT_GE(count("completed"), 2u);  // at the end of every cycle
    EXPECT_EQ(engine().tweenCount(slide.node()), 1u);
    slide.ToggleTween();
    // A looping run does not end by itself and the toggle does not stop it, so the backward tween
    // is counted beside it.
    EXPECT_EQ(engine().tweenCount(slide.node()), 2u);
    rt->runFor(0.2);
    EXPECT_EQ(count("reverseStart"), 1u);
    // Left alive, the looping tween would go on writing completed into the journal that the next
    // pass counts.
    slide.node().destroy();
    rt->runFrame();
  }
}

TEST_F(UIFadeTintSlideTest, SetFromSetToAndAuthoringResetTakeTheCurrentValue) {
  auto& slide = positionTween();
  auto& rect = *slide.node().getComponent<UiRect>();
  rect.setAnchoredPosition({7, 8});
  // The reset copies the current position into both ends, while SetTo and SetFrom below each take
  // one. No frame is needed between the change and the copy.
  slide.onAuthoringReset();
  EXPECT_EQ(slide.From, (Vec2{7, 8}));
  EXPECT_EQ(slide.To, (Vec2{7, 8}));
  rect.setAnchoredPosition({1, 2});
  slide.SetTo();
  EXPECT_EQ(slide.To, (Vec2{1, 2}));

  auto& fade = alphaTween(0, 0, 1);
  fade.node().getComponent<GroupAlpha>()->setAlpha(0.25f);
  fade.SetFrom();
  EXPECT_FLOAT_EQ(fade.From, 0.25f);
}

}  // namespace
}  // namespace nuko::test
