// A canvas scales a reference size to the screen by its match rule; the
// rectangles under it anchor to the real screen's edges and corners; a change
// of the screen lays them out again.

#include <gtest/gtest.h>

#include "platform/scene/Runtime.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

namespace nuko::test {
namespace {

// Where a child's rectangle stands on the screen, in pixels from the
// screen's middle, y upwards.
Rect screenRectOf(const UiRect& r) {
  const Rect local = r.rect();
  const Vec3 lo = r.node().transformPoint({local.x, local.y, 0});
  const Vec3 hi = r.node().transformPoint({local.x + local.width, local.y + local.height, 0});
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void expectScreenRect(Rect got, Rect want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct CanvasCase {
  const char* name;
  CanvasMatch match;
  int width, height;
  float scale;
};

// A 1080x1920 reference (a phone held upright) on the screens a child holds.
const CanvasCase kCanvasCases[] = {
    {"width, phone upright", CanvasMatch::Width, 540, 960, 0.5f},
    {"width, phone on its side", CanvasMatch::Width, 960, 540, 960.0f / 1080},
    {"height, tablet upright", CanvasMatch::Height, 800, 1280, 1280.0f / 1920},
    {"height, desktop", CanvasMatch::Height, 1920, 1080, 1080.0f / 1920},
    {"shorter side, phone upright", CanvasMatch::ShorterSide, 540, 960, 0.5f},
    {"shorter side, tablet on its side", CanvasMatch::ShorterSide, 1280, 800, 800.0f / 1080},
    {"shorter side, desktop", CanvasMatch::ShorterSide, 1920, 1080, 1},
    {"fit, phone upright (width limits)", CanvasMatch::Fit, 540, 1200, 0.5f},
    {"fit, desktop (height limits)", CanvasMatch::Fit, 1920, 1080, 1080.0f / 1920},
    {"fit, tablet upright", CanvasMatch::Fit, 800, 1280, 1280.0f / 1920},
};

TEST(UiCanvasTest, EachMatchRuleScalesTheReferenceAndAnchorsFollowTheRealScreen) {
  for (const CanvasCase& c : kCanvasCases) {
    SCOPED_TRACE(c.name);
    RuntimeOptions o;
    o.device.screen = {c.width, c.height, 160};
    Runtime rt(o);
    SceneNode& root = rt.createRoot("Canvas");
    root.addComponent<UiRect>();
    auto& canvas = root.addComponent<UiCanvas>();
    canvas.setReferenceSize({1080, 1920});
    canvas.setMatch(c.match);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    ASSERT_NEAR(canvas.scale(), c.scale, 1e-5f);
    EXPECT_NEAR(root.localScale().x, c.scale, 1e-5f);
    // The canvas's rectangle is the whole screen, in canvas units.
    expectScreenRect(screenRectOf(*root.getComponent<UiRect>()), {-w / 2, -h / 2, w, h}, "canvas");

    // A 160-unit button in the top-right corner, 40 units in; a bar stretched
    // along the bottom edge, 100 units high; a 560-unit picture in the middle.
    auto& corner = root.createChild("Corner").addComponent<UiRect>();
    corner.setAnchorMin({1, 1});
    corner.setAnchorMax({1, 1});
    corner.setPivot({1, 1});
    corner.setSizeDelta({160, 160});
    corner.setAnchoredPosition({-40, -40});
    auto& bar = root.createChild("Bar").addComponent<UiRect>();
    bar.setAnchorMin({0, 0});
    bar.setAnchorMax({1, 0});
    bar.setPivot({0.5f, 0});
    bar.setSizeDelta({0, 100});
    auto& middle = root.createChild("Middle").addComponent<UiRect>();
    middle.setSizeDelta({560, 560});

    const float k = c.scale;
    expectScreenRect(screenRectOf(corner), {w / 2 - 200 * k, h / 2 - 200 * k, 160 * k, 160 * k},
                     "corner");
    expectScreenRect(screenRectOf(bar), {-w / 2, -h / 2, w, 100 * k}, "bar");
    expectScreenRect(screenRectOf(middle), {-280 * k, -280 * k, 560 * k, 560 * k}, "middle");
  }
}

TEST(UiCanvasTest, TurningTheScreenLaysTheCanvasOutAgain) {
  RuntimeOptions o;
  o.device.screen = {540, 960, 160};
  Runtime rt(o);
  SceneNode& root = rt.createRoot("Canvas");
  root.addComponent<UiRect>();
  auto& canvas = root.addComponent<UiCanvas>();
  canvas.setMatch(CanvasMatch::ShorterSide);
  auto& corner = root.createChild("Corner").addComponent<UiRect>();
  corner.setAnchorMin({1, 0});
  corner.setAnchorMax({1, 0});
  corner.setPivot({1, 0});
  corner.setSizeDelta({128, 128});
  expectScreenRect(screenRectOf(corner), {270 - 64, -480, 64, 64}, "upright");

  EXPECT_TRUE(applyScreen(rt, {960, 540, 160}));
  expectScreenRect(screenRectOf(corner), {480 - 64, -270, 64, 64}, "on its side");
  EXPECT_EQ(rt.device().screen.width, 960);
  // The same screen again changes nothing.
  EXPECT_FALSE(applyScreen(rt, {960, 540, 160}));
}

struct AspectCase {
  const char* name;
  ImageAspect aspect;
  Rect box;
  Vec2 picture;
  Rect rect, part;
};

const AspectCase kAspectCases[] = {
    {"fit, wide picture in a tall box",
     ImageAspect::Fit,
     {0, 0, 100, 200},
     {200, 100},
     {0, 75, 100, 50},
     {0, 0, 1, 1}},
    {"fit, tall picture in a wide box",
     ImageAspect::Fit,
     {-50, -10, 100, 20},
     {10, 20},
     {-5, -10, 10, 20},
     {0, 0, 1, 1}},
    {"cover, wide picture in a square box",
     ImageAspect::Cover,
     {0, 0, 100, 100},
     {200, 100},
     {0, 0, 100, 100},
     {0.25f, 0, 0.5f, 1}},
    {"cover, tall picture in a wide box",
     ImageAspect::Cover,
     {0, 0, 200, 100},
     {100, 100},
     {0, 0, 200, 100},
     {0, 0.25f, 1, 0.5f}},
    {"stretch", ImageAspect::Stretch, {0, 0, 200, 100}, {100, 100}, {0, 0, 200, 100}, {0, 0, 1, 1}},
    {"same shape", ImageAspect::Fit, {0, 0, 300, 200}, {384, 256}, {0, 0, 300, 200}, {0, 0, 1, 1}},
};

TEST(UiCanvasTest, APictureKeepsItsAspectUnlessItMayStretch) {
  for (const AspectCase& c : kAspectCases) {
    SCOPED_TRACE(c.name);
    const ImagePlacement at = placeImage(c.box, c.picture, c.aspect);
    expectScreenRect(at.rect, c.rect, "rect");
    expectScreenRect(at.part, c.part, "part");
  }
}

}  // namespace
}  // namespace nuko::test
