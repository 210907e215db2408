/*
 * Checks how a value from 0 to 1, or the progress of a scene load, picks one picture out of a
 * list. The tests build an ImageLerp on a bare Runtime with make(), give it a value or a progress,
 * and read back the name of the sprite on display. The pictures are named p0, p1 and so on by
 * position, so a name tells which index was chosen.
 */
#include <gtest/gtest.h>

#include "app/ImageLerp.h"
#include "app/SceneLoadRoutine.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

class ImageLerpTest : public ::testing::Test {
 protected:
  // Fills the list before the first frame runs, because that frame puts up the picture for value
  // 0.
  ImageLerp& make(int pictures) {
    SceneNode& n = rt.createRoot("Progress");
    auto& lerp = n.addComponent<ImageLerp>();
    for (int i = 0; i < pictures; ++i) {
      lerp.ImagesList.push_back(Sprite::make("p" + std::to_string(i), {16, 16}));
    }
    rt.runFrame();  // its first frame
    return lerp;
  }
  std::string shown(ImageLerp& lerp) {
    auto* image = lerp.node().getComponent<ImageView>();
    return image->displayedSprite() ? image->displayedSprite()->name() : "nothing";
  }
  Runtime rt;
};

TEST_F(ImageLerpTest, TheFirstFrameShowsTheFirstPictureAtValueZero) {
  ImageLerp& lerp = make(10);
  ASSERT_NE(lerp.node().getComponent<ImageView>(), nullptr);  // added with it
  EXPECT_EQ(lerp.Value(), 0.0f);
  EXPECT_EQ(shown(lerp), "p0");
}

struct ValueCase {
  float value;
  float stored;
  const char* picture;
};

TEST_F(ImageLerpTest, AValueShowsThePictureAtTheTruncatedIndexAndIsClamped) {
  ImageLerp& lerp = make(10);
  // The index is the value times (count - 1), cut to a whole number. With ten pictures 0.11 gives
  // 0.99 and shows p0, 0.12 gives 1.08 and shows p1, and a value has to reach 1 to show p9.
  const ValueCase cases[] = {
      {0.5f, 0.5f, "p4"},   {0.0f, 0.0f, "p0"}, {0.11f, 0.11f, "p0"}, {0.12f, 0.12f, "p1"},
      {0.99f, 0.99f, "p8"}, {1.0f, 1.0f, "p9"}, {-0.5f, 0.0f, "p0"},  {7.0f, 1.0f, "p9"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.value);
    lerp.Value(c.value);
    EXPECT_EQ(lerp.Value(), c.stored);
    EXPECT_EQ(shown(lerp), c.picture);
  }
}

TEST_F(ImageLerpTest, OnePictureIsShownForEveryValue) {
  ImageLerp& lerp = make(1);
  for (float v : {0.0f, 0.4f, 1.0f, 3.0f}) {
    lerp.Value(v);
    EXPECT_EQ(shown(lerp), "p0");
  }
}

TEST_F(ImageLerpTest, NoPicturesShowNothingAndDoNotFail) {
  ImageLerp& lerp = make(0);
  EXPECT_EQ(shown(lerp), "nothing");
  lerp.Value(0.7f);
  EXPECT_EQ(lerp.Value(), 0.7f);
  EXPECT_EQ(shown(lerp), "nothing");
  EXPECT_EQ(rt.log().count(LogLevel::Error), 0u);
}

TEST_F(ImageLerpTest, ValueIsAnOperationByName) {
  ImageLerp& lerp = make(10);
  EXPECT_EQ(lerp.call(Name("Value"), Value(1.0f)), CallStatus::Called);
  EXPECT_EQ(shown(lerp), "p9");
  EXPECT_EQ(lerp.call(Name("Value")), CallStatus::Called);  // the read
}

struct ProgressCase {
  float progress;
  const char* picture;
  bool allow;
};

TEST_F(ImageLerpTest, TheLoadProgressMapsOntoThePicture) {
  ImageLerp& lerp = make(10);
  // The progress is divided by 0.9 before it becomes a value: 0.3 turns into 0.333 and shows p3,
  // while 0.89999 stays just under 1 and shows p8.
  const ProgressCase cases[] = {
      {0.0f, "p0", false}, {0.3f, "p3", false},     {0.45f, "p4", false},
      {0.9f, "p9", true},  {0.89999f, "p8", false}, {1.0f, "p9", false},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(showLoadProgress(c.progress, &lerp), c.allow);
    EXPECT_EQ(shown(lerp), c.picture);
  }
  // 0.45 shows the picture for the value 0.5.
  showLoadProgress(0.45f, &lerp);
  EXPECT_NEAR(lerp.Value(), 0.5f, 1e-6);
  lerp.Value(0.5f);
  EXPECT_EQ(shown(lerp), "p4");
  EXPECT_TRUE(showLoadProgress(0.9f, nullptr));  // no picture: nothing to show
}

}  // namespace
}  // namespace nuko::test
