// The window's drawer on SDL's software renderer: a still picture drawn at
// one size frame after frame comes from a copy scaled once, its opaque rows
// copied without blending; the screen looks as it does drawn afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "host/window/ShotCamera.h"
#include "platform/input/InputSystem.h"
#include "support/World.h"

namespace nuko::test {
namespace {

// The share of pixels of `a` and `b` that differ by more than `by` in a
// colour, and the largest difference.
struct Difference {
  double share = 1;
  int largest = 255;
};
Difference compare(const ShotPixels& a, const ShotPixels& b, int by) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return {};
  Difference d{0, 0};
  size_t over = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
      most = std::max(most, std::abs(static_cast<int>((a.rgb[i] >> shift) & 255) -
                                     static_cast<int>((b.rgb[i] >> shift) & 255)));
    }
    d.largest = std::max(d.largest, most);
    over += most > by;
  }
  d.share = static_cast<double>(over) / static_cast<double>(a.rgb.size());
  return d;
}

TEST(SceneDrawerTest, PicturesDrawnFromTheirScaledCopiesLookAsDrawnAfresh) {
  const std::filesystem::path content = NUKO_CONTENT_DIR;
  if (!std::filesystem::exists(content / "pictures/bg_day.png"))
    GTEST_SKIP() << "content not built";
  struct Shape {
    int width, height;
  };
  for (Shape shape : {Shape{540, 960}, Shape{1280, 800}}) {
    SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
    World world;
    RuntimeOptions o = world.options(content);
    o.device.screen = {shape.width, shape.height, 160};
    Runtime& rt = world.start(std::move(o));
    world.launch(3);
    rt.system<InputSystem>().tap(world.node("Main/Nuko"));
    rt.runFor(4);  // the dreams panel over the background
    ShotCamera camera(rt, shape.width, shape.height);
    ASSERT_TRUE(camera.ok()) << camera.error();
    camera.draw();  // every picture scaled as it is drawn
    const ShotPixels afresh = camera.pixels();
    camera.draw();  // the pictures whose size held still, from their copies
    const ShotPixels copied = camera.pixels();
    camera.draw();
    EXPECT_EQ(camera.pixels().rgb, copied.rgb) << "the copies are kept as made";
    // Blending an opaque pixel and copying it differ by a step of rounding;
    // nothing shows otherwise.
    const Difference d = compare(afresh, copied, 2);
    EXPECT_LT(d.share, 0.001) << "largest difference " << d.largest;
    EXPECT_LE(d.largest, 24);
  }
}

}  // namespace
}  // namespace nuko::test
