// What Nuko looks like in the demo app, played headless with the real
// content: his idle blinks shut his eyes without the nightcap of his sleep,
// and at a story's end he wakes through his waking picture with his eyes
// open for his "yoo hoo".

#include <gtest/gtest.h>

#include <set>

#include "app/NukoInGameControl.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"

namespace nuko::test {
namespace {

class NukoPicturesTest : public WorldTest {
 protected:
  void SetUp() override {
    start(NUKO_CONTENT_DIR);
    launch(2);
  }
  // The pictures the node showed, in order, from record `from` on.
  std::vector<std::string> shownBy(const std::string& node, size_t from = 0) {
    std::vector<std::string> out;
    const auto& all = rt->trace().records();
    for (size_t i = from; i < all.size(); ++i) {
      const auto& r = all[i];
      if (r["event"] == "sprite" && r["node"] == node && r["sprite"].is_string()) {
        out.push_back(r["sprite"]);
      }
    }
    return out;
  }
};

TEST_F(NukoPicturesTest, IdleBlinksShutHisEyesWithoutTheNightcap) {
  rt->runFor(90);  // every idle variant, several times over
  std::vector<std::string> shown = shownBy("Main/Nuko");
  std::set<std::string> pictures(shown.begin(), shown.end());
  EXPECT_EQ(pictures, (std::set<std::string>{"nuko_awake", "nuko_blink", "nuko_lying"}));
}

TEST_F(NukoPicturesTest, AtAStoryEndHeWakesAndOpensHisEyesForHisYooHoo) {
  ASSERT_TRUE(rt->openScene(2));
  rt->runFor(2);
  size_t from = rt->trace().records().size();
  get<NukoInGameControl>("Story/Nuko").StoryEnd();
  rt->runFor(1.3);
  // Asleep on his picture all through the story, he wakes through it.
  EXPECT_EQ(shownBy("Story/Nuko"),
            (std::vector<std::string>{"nuko_sleeping", "nuko_waking", "nuko_awake"}));
  EXPECT_EQ(shownBy("Story/Nuko", from), (std::vector<std::string>{"nuko_waking", "nuko_awake"}));
  ASSERT_EQ(timesStarted("yuhu"), 1u);
  // His eyes are open by the time he calls out.
  double awake = -1, yuhu = -1;
  for (const auto& r : rt->trace().records()) {
    if (r["event"] == "sprite" && r["node"] == "Story/Nuko" && r["sprite"] == "nuko_awake")
      awake = r["t"];
    if (r["event"] == "sound started" && r["clip"] == "yuhu") yuhu = r["t"];
  }
  EXPECT_GE(awake, 0);
  EXPECT_LE(awake, yuhu);
}

}  // namespace
}  // namespace nuko::test
