/*
 * Drives a cycle button on a bare runtime and checks its index, the picture displayed and the
 * events raised. The fixture builds each button and runs one frame before handing it over, as the
 * picture is bound in that frame. The tests then write the index directly and call a step or a
 * reset to act on it, while a listener gathers the raised indices in a list they share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CycleButton.h"
#include "platform/scene/Runtime.h"

namespace nuko::test {
namespace {

class CycleButtonTest : public ::testing::Test {
 protected:
  CycleButton& make(int pictures, int32_t index) {
    SceneNode& n = rt.createRoot("Language");
    auto& button = n.addComponent<CycleButton>();
    for (int i = 0; i < pictures; ++i) {
      button.CycleSprite.push_back(Sprite::make("lang" + std::to_string(i), {16, 16}));
    }
    // Index and listener are in place before the first frame, so an event raised by that frame
    // would be caught too.
    button.CurrentIndex = index;
    button.OnCurrentChanged.addListener([this](int32_t i) { raised.push_back(i); });
    rt.runFrame();  // its first frame binds the picture and shows the index
    return button;
  }
  // Reads the sprite on display, not the index, so a step that moves one without the other fails.
  std::string shown(CycleButton& button) {
    auto* image = button.node().getComponent<ImageView>();
    return image->displayedSprite() ? image->displayedSprite()->name() : "nothing";
  }
  Runtime rt;
  std::vector<int32_t> raised;
};

TEST_F(CycleButtonTest, TheFirstFrameShowsThePictureAtTheIndexWithoutAnEvent) {
  CycleButton& button = make(11, 4);
  EXPECT_EQ(shown(button), "lang4");
  EXPECT_TRUE(raised.empty());
}

TEST_F(CycleButtonTest, ResetOutsideTheListShowsNothingNew) {
  CycleButton& button = make(3, 1);
  // With three pictures, -1 and 3 lie just outside 0 to 2.
  for (int32_t index : {-1, 3, 99}) {
    SCOPED_TRACE(index);
    button.CurrentIndex = index;
    button.Reset();
    EXPECT_EQ(shown(button), "lang1");
  }
  EXPECT_TRUE(raised.empty());
}

struct StepCase {
  int32_t from;
  bool forward;
  int32_t to;
};

TEST_F(CycleButtonTest, StepsWrapAroundBothWaysAndRaiseTheNewIndex) {
  CycleButton& button = make(11, 0);
  const StepCase cases[] = {
      {0, true, 1}, {9, true, 10}, {10, true, 0}, {1, false, 0}, {0, false, 10}, {10, false, 9},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << (c.forward ? " forward" : " back"));
    // Cleared for each case, so the comparison below also proves that a step raises exactly one
    // event.
    raised.clear();
    button.CurrentIndex = c.from;
    c.forward ? button.CycleNextSprite() : button.CyclePreviousSprite();
    EXPECT_EQ(button.CurrentIndex, c.to);
    EXPECT_EQ(shown(button), "lang" + std::to_string(c.to));
    EXPECT_EQ(raised, std::vector<int32_t>{c.to});
  }
}

TEST_F(CycleButtonTest, WithOnePictureEveryStepStaysOnIt) {
  CycleButton& button = make(1, 0);
  button.CycleNextSprite();
  button.CyclePreviousSprite();
  EXPECT_EQ(button.CurrentIndex, 0);
  // A step that lands on the same index still raises its event.
  EXPECT_EQ(raised, (std::vector<int32_t>{0, 0}));
}

TEST_F(CycleButtonTest, WithNoPicturesStepsDoNothingAndRaiseNoEvent) {
  CycleButton& button = make(0, 2);
  button.CycleNextSprite();
  button.CyclePreviousSprite();
  button.Reset();
  EXPECT_EQ(button.CurrentIndex, 2);
  EXPECT_EQ(shown(button), "nothing");
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(rt.log().count(LogLevel::Error), 0u);
}

TEST_F(CycleButtonTest, AnIndexAuthoredOutsideTheListStepsBackInside) {
  CycleButton& button = make(3, 0);
  // From 7 back is 6, past the end, so it lands on the last index, 2; a plain remainder by 3 would
  // give 0.
  const StepCase cases[] = {{7, false, 2}, {-4, true, 0}, {5, true, 0}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.from);
    button.CurrentIndex = c.from;
    c.forward ? button.CycleNextSprite() : button.CyclePreviousSprite();
    EXPECT_EQ(button.CurrentIndex, c.to);
  }
}

}  // namespace
}  // namespace nuko::test
