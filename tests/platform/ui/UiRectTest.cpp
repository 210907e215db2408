/*
 * Checks the layout arithmetic of UiRect, from anchors, pivot, anchored position and size delta to
 * a rectangle and a local position, and back. The fixture gives a parent of known size and one
 * child; tests change either and compare the result with numbers worked out beforehand. One table
 * serves two tests, first with size and position as input, then with offsets. The last tests cover
 * a rectangle with no parent and a tree read from a scene file.
 */
#include <gtest/gtest.h>

#include "platform/scene/Runtime.h"
#include "platform/ui/UiRect.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

void expectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

void expectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.width, want.width, 1e-4f);
  EXPECT_NEAR(got.height, want.height, 1e-4f);
}

// A 200 x 100 parent with its pivot in the centre, so its rectangle runs
// from (-100, -50) to (100, 50) in its own space.
class UiRectTest : public ::testing::Test {
 protected:
  // Only the parent's size is set; its centre pivot is the default, and so are all the child's
  // fields until a test changes them.
  void SetUp() override {
    SceneNode& canvas = rt.createRoot("Canvas");
    parent = &canvas.addComponent<UiRect>();
    parent->setSizeDelta({200, 100});
    child = &canvas.createChild("Child").addComponent<UiRect>();
  }
  Runtime rt;
  UiRect* parent = nullptr;
  UiRect* child = nullptr;
};

// rect is in the child's own space, with the pivot at its origin; localPosition is that pivot in
// the parent's space. offsetMax is anchoredPosition + sizeDelta * (1 - pivot): for "stretched",
// -10 - 40 * 0.5 = -30 and -10 - 60 * 0.5 = -40.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect rect;
  Vec2 localPosition, offsetMin, offsetMax;
};

// Worked by hand: width = 200 * (anchorMax.x - anchorMin.x) + sizeDelta.x;
// rect origin = -pivot * size; local position = parent's lower-left corner
// + parent size * (anchors blended by the pivot) + anchored position;
// offsetMin = anchoredPosition - sizeDelta * pivot.
const LayoutCase kCases[] = {
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -5},
     {50, 20},
     {-50, -20, 50, 20},
     {90, 45},
     {-60, -25},
     {-10, -5}},
    {"stretched",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-10, -10},
     {-40, -60},
     {-80, -20, 160, 40},
     {-10, -10},
     {10, 20},
     {-30, -40}},
    {"lower-left, pivot off centre",
     {0, 0},
     {0, 0},
     {0.25f, 0.75f},
     {40, 30},
     {80, 40},
     {-20, -30, 80, 40},
     {-60, -20},
     {20, 0},
     {100, 40}},
    {"top-left like a packed sprite",
     {0, 1},
     {0, 1},
     {0, 1},
     {10, -20},
     {50, 60},
     {0, -60, 50, 60},
     {-90, 30},
     {10, -80},
     {60, -20}},
    {"stretched across only",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0},
     {0, 5},
     {-20, 30},
     {-90, 0, 180, 30},
     {0, 5},
     {10, 5},
     {-10, 35}},
};

// Each case sets all five inputs, so nothing carries over from the one before. For "top-right
// corner" the local position is -100 + 200 - 10 = 90 and -50 + 100 - 5 = 45.
TEST_F(UiRectTest, HandComputedLayouts) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    child->setAnchorMin(c.anchorMin);
    child->setAnchorMax(c.anchorMax);
    child->setPivot(c.pivot);
    child->setAnchoredPosition(c.anchoredPosition);
    child->setSizeDelta(c.sizeDelta);
    expectRect(child->rect(), c.rect);
    expectNear(child->localPosition(), c.localPosition, "local position");
    expectNear(child->offsetMin(), c.offsetMin, "offset min");
    expectNear(child->offsetMax(), c.offsetMax, "offset max");
    Vec3 transform = child->node().localPosition();
    expectNear({transform.x, transform.y}, c.localPosition, "transform");
  }
}

// Runs the table backwards: sizeDelta = offsetMax - offsetMin and anchoredPosition = offsetMin +
// sizeDelta * pivot. For "stretched", x gives -30 - 10 = -40 and 10 - 40 * 0.5 = -10. The pivot
// goes in first because the offsets are measured through it.
TEST_F(UiRectTest, SettingOffsetsGivesTheSameLayoutAsSizeAndPosition) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    child->setAnchorMin(c.anchorMin);
    child->setAnchorMax(c.anchorMax);
    child->setPivot(c.pivot);
    child->setOffsetMin(c.offsetMin);
    child->setOffsetMax(c.offsetMax);
    expectNear(child->anchoredPosition(), c.anchoredPosition, "anchored position");
    expectNear(child->sizeDelta(), c.sizeDelta, "size delta");
    expectRect(child->rect(), c.rect);
  }
}

// Re-anchoring to fractions of the parent, as a scene utility does: read the
// local position and rect with the parent's pivot at its lower-left corner,
// turn them into anchors, zero the offsets.
TEST_F(UiRectTest, ReanchoringKeepsTheChildInPlaceAndFollowsTheParentPivot) {
  parent->setPivot({0, 0});
  child->setSizeDelta({20, 40});
  child->setLocalPosition({30, 40});
  expectNear(child->localPosition(), {30, 40}, "placed");
  expectRect(child->rect(), {-10, -20, 20, 40});

  // Copies taken before any anchor changes, so that all four anchor values come from the same
  // layout.
  Vec2 lp = child->localPosition();
  Rect r = child->rect();
  Rect p = parent->rect();
  // The child's lower-left corner in the parent: 30 - 10 = 20 and 40 - 20 = 20. The anchors become
  // 20 / 200 = 0.1 to 40 / 200 = 0.2 across and 20 / 100 = 0.2 to 60 / 100 = 0.6 up.
  float x = std::abs(lp.x) + r.x, y = std::abs(lp.y) + r.y;
  child->setAnchorMax(
      {((x + r.width) * 100 / p.width) / 100, ((y + r.height) * 100 / p.height) / 100});
  child->setAnchorMin({(x * 100 / p.width) / 100, (y * 100 / p.height) / 100});
  // With both offsets at zero the edges lie on the anchors, which alone give the size: 200 * 0.1 =
  // 20 by 100 * 0.4 = 40.
  child->setOffsetMax({0, 0});
  child->setOffsetMin({0, 0});
  expectNear(child->anchorMin(), {0.1f, 0.2f}, "anchor min");
  expectNear(child->anchorMax(), {0.2f, 0.6f}, "anchor max");
  expectRect(child->rect(), {-10, -20, 20, 40});
  expectNear(child->localPosition(), {30, 40}, "still in place");

  // The parent's pivot back in the centre: the child is now measured from it.
  parent->setPivot({0.5f, 0.5f});
  expectNear(child->localPosition(), {-70, -10}, "from the centre");
  Vec3 t = child->node().localPosition();
  expectNear({t.x, t.y}, {-70, -10}, "transform follows");
}

TEST_F(UiRectTest, ResizingTheParentStretchesAndMovesTheChild) {
  child->setAnchorMin({0, 0});
  child->setAnchorMax({1, 1});
  child->setSizeDelta({0, 0});
  parent->setSizeDelta({400, 300});
  expectRect(child->rect(), {-200, -150, 400, 300});
  child->setAnchorMin({1, 1});
  child->setAnchorMax({1, 1});
  child->setSizeDelta({10, 10});
  // Nothing is called on the child after this, yet it must land at -50 + 100 * 1 = 50 both ways.
  parent->setSizeDelta({100, 100});
  expectNear(child->localPosition(), {50, 50}, "corner follows");
}

TEST_F(UiRectTest, MovingTheNodeMovesTheAnchoredPosition) {
  child->setAnchoredPosition({5, 5});
  Vec3 t = child->node().localPosition();
  // The move is added to the anchored position: 5 + 20 = 25 and 5 - 10 = -5. Without that, the
  // layout below would put the node back.
  child->node().setLocalPosition({t.x + 20, t.y - 10, t.z});
  expectNear(child->anchoredPosition(), {25, -5}, "pulled from the transform");
  child->setSizeDelta({30, 30});  // a later layout keeps the move
  expectNear(child->anchoredPosition(), {25, -5}, "kept");
}

TEST_F(UiRectTest, ARectWithoutALaidOutParentFillsTheScreen) {
  // Set before the root is made, so its layout uses this screen; the centre pivot then puts the
  // origin at -1080 / 2 and -1920 / 2.
  rt.device().screen = {1080, 1920, 420};
  SceneNode& free = rt.createRoot("Free");
  auto& r = free.addComponent<UiRect>();
  r.setAnchorMin({0, 0});
  r.setAnchorMax({1, 1});
  r.setSizeDelta({0, 0});
  expectRect(r.rect(), {-540, -960, 1080, 1920});
}

TEST(UiRectSceneTest, AuthoredFieldsLayOutTheTree) {
  TempDir content;
  content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/s.json"}}}});
  content.writeJson("scenes/s.json",
                    {{"nodes",
                      {{{"name", "Canvas"},
                        {"components", {{{"kind", "UiRect"}, {"sizeDelta", {200, 100}}}}},
                        {"children",
                         {{{"name", "Corner"},
                           {"components",
                            {{{"kind", "UiRect"},
                              {"anchorMin", {1, 1}},
                              {"anchorMax", {1, 1}},
                              {"pivot", {1, 1}},
                              {"anchoredPosition", {-10, -5}},
                              {"sizeDelta", {50, 20}}}}}}}}}}}});
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  Vec3 t = rt.find("Canvas/Corner")->localPosition();
  EXPECT_FLOAT_EQ(t.x, 90);
  EXPECT_FLOAT_EQ(t.y, 45);

  content.writeJson(
      "scenes/s.json",
      {{"nodes",
        {{{"name", "Bad"}, {"components", {{{"kind", "UiRect"}, {"pivot", {1, "x"}}}}}}}}});
  // Opening again reads the rewritten file. One string in pivot fails the whole open, and the log
  // names the field by its path.
  EXPECT_FALSE(rt.openScene(0));
  EXPECT_TRUE(rt.log().contains("/nodes/0/components/0/pivot"));
}

}  // namespace
}  // namespace nuko::test
