// The demo's story laid out headless on the screens a child holds: the view
// fills the screen on its limiting side, the current picture is at least
// half a landscape screen's width, and what a child touches is wholly on the
// screen and big enough (an eighth of the shorter side).

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/Runtime.h"
#include "platform/ui/UiRect.h"
#include "story/MovieCameraAnimation.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

// A node's rectangle on the screen, in pixels from its lower-left corner.
Rect pixelsOf(Runtime& rt, const std::string& path) {
  SceneNode* n = rt.find(path);
  if (!n) throw std::runtime_error("no node " + path);
  const Rect r = n->getComponent<UiRect>()->rect();
  const Vec3 lo = n->transformPoint({r.x, r.y, 0});
  const Vec3 hi = n->transformPoint({r.x + r.width, r.y + r.height, 0});
  const float w = static_cast<float>(rt.device().screen.width);
  const float h = static_cast<float>(rt.device().screen.height);
  return {std::min(lo.x, hi.x) + w / 2, std::min(lo.y, hi.y) + h / 2, std::abs(hi.x - lo.x),
          std::abs(hi.y - lo.y)};
}

bool onScreen(const Rect& r, int w, int h) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f;
}

struct ScreenCase {
  int width, height;
};
// Phones upright and on their side (16:9 and 19.5:9), tablets either way,
// a desktop window.
const ScreenCase kScreens[] = {{540, 960},  {960, 540},  {1080, 2340}, {2340, 1080},
                               {800, 1280}, {1280, 800}, {1280, 720},  {1920, 1080}};

TEST(DemoLayoutTest, AStoryFillsEveryScreenAndWhatAChildTouchesIsOnItAndBigEnough) {
  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    TempDir data;
    RuntimeOptions o;
    o.contentDir = NUKO_CONTENT_DIR;
    o.device.dataDir = data.path();
    o.device.screen = {s.width, s.height, 160};
    Runtime rt(o);
    ASSERT_TRUE(rt.openScene(0));
    rt.runFor(3);
    ASSERT_TRUE(rt.openScene(3));
    rt.runFor(2);  // frame 0 has grown
    const float shorter = static_cast<float>(std::min(s.width, s.height));
    const bool landscape = s.width > s.height;
    const std::string strip = "Story/StoryRoot/Strip/";

    const Rect view = pixelsOf(rt, "Story/StoryRoot");
    const Rect canvas = pixelsOf(rt, "Story");
    EXPECT_NEAR(canvas.width, s.width, 0.5f);
    EXPECT_NEAR(canvas.height, s.height, 0.5f);
    const float k = std::min(s.width / 1140.0f, s.height / 552.0f);
    EXPECT_GE(std::max(1140 * k / s.width, 552 * k / s.height), 0.95f);
    EXPECT_TRUE(onScreen(view, s.width, s.height));

    const Rect picture = pixelsOf(rt, strip + "F0");
    if (landscape) {
      EXPECT_GE(picture.width, s.width / 2.0f);
    }
    EXPECT_TRUE(onScreen(picture, s.width, s.height));
    const Rect subtitle = pixelsOf(rt, "Story/Text/Subtitle");
    EXPECT_TRUE(onScreen(subtitle, s.width, s.height));
    EXPECT_LE(subtitle.y + subtitle.height, picture.y + 0.5f)
        << "the subtitle is below the picture";

    // The way on: the next frame's body.
    const Rect next = pixelsOf(rt, strip + "F1");
    EXPECT_TRUE(onScreen(next, s.width, s.height));
    EXPECT_GE(std::min(next.width, next.height), shorter / 8);
    // The picture and the way on stand inside the strip's mask.
    EXPECT_GE(next.x + next.width, view.x);
    EXPECT_LE(next.x + next.width, view.x + view.width + 0.5f);
    EXPECT_GE(picture.x + 0.5f, view.x);

    // A decision frame's choices, once it is current.
    rt.findFirst<MovieCameraAnimation>()->JumpTo(1);
    rt.runFor(1.5);
    for (const char* c : {"F1/Choice_A", "F1/Choice_B", "F1/Choice_C"}) {
      const Rect choice = pixelsOf(rt, strip + c);
      EXPECT_TRUE(onScreen(choice, s.width, s.height)) << c;
      EXPECT_GE(std::min(choice.width, choice.height), shorter / 8) << c;
      EXPECT_LE(choice.x + choice.width, view.x + view.width + 0.5f) << c << " inside the mask";
    }
    // The wake-up question's buttons.
    rt.find("Story/Popup")->setActive(true);
    for (const char* b : {"Story/Popup/Yes", "Story/Popup/No"}) {
      const Rect button = pixelsOf(rt, b);
      EXPECT_TRUE(onScreen(button, s.width, s.height)) << b;
      EXPECT_GE(std::min(button.width, button.height), shorter / 8) << b;
    }
  }
}

}  // namespace
}  // namespace nuko::test
