/*
 * Loads small JSON scenes into a StoryStage and checks how story components show and hide nodes,
 * move the camera strip and place a mark. Each test builds its scene, lets frames or virtual time
 * run, then acts through scripted taps, calls by method name or direct calls. Results are read
 * back from node active flags, the camera's frame position, the strip's place and the runtime's
 * log or trace. The two fixtures run one frame after loading, so their tests start from the state
 * the components set up themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/input/Collider.h"
#include "platform/ui/UiRect.h"
#include "story/ClickedQuad.h"
#include "story/FiestaStory.h"
#include "story/PiratesCircleMark.h"
#include "story/StoryStage.h"
#include "story/StoryTelling.h"

namespace nuko::test {
namespace {

// With no components given, the node gets an empty array, which makes a bare node whose active
// flag is all a test looks at.
json plain(const std::string& name, json components = json::array()) {
  return {{"name", name}, {"components", std::move(components)}};
}

TEST(ClickedQuadTest, ATouchOnTheNodeRaisesClickedOnceAHiddenNodeTakesNone) {
  StoryStage s;
  ASSERT_TRUE(s.load(
      json::array({plain("Counter", {{{"kind", "StoryTestPressTally"}}}),
                   plain("Quad", {{{"kind", "ClickedQuad"},
                                   {"clicked", {{{"target", "Counter"}, {"method", "Hit"}}}}}}),
                   {{"name", "Hidden"},
                    {"active", false},
                    {"components",
                     {{{"kind", "ClickedQuad"},
                       {"clicked", {{{"target", "Counter"}, {"method", "Hit"}}}}}}}}})))
      << s.logText();
  // The collider a touch needs comes with the component.
  EXPECT_NE(s.node("Quad").getComponent<Collider>(), nullptr);
  // Both quads report to the same Counter, so a touch taken by the hidden one would raise the
  // total to 3. The run of 0.5 s outlasts the last tap at 0.3 s.
  s.playFromStart("0.1 tap Quad\n0.2 tap Hidden\n0.3 tap Quad\n");
  s.runtime().runFor(0.5);
  EXPECT_EQ(s.get<PressTally>("Counter").hits, 2);
}

const std::array<const char*, 9> kTreeBranches{"Branch_A",  "Branch_B",  "Branch_C",
                                               "Branch_A1", "Branch_A2", "Branch_B1",
                                               "Branch_B2", "Branch_C1", "Branch_C2"};

// Each branch name serves twice: as the component's key and as the child node's name, so
// "Branch_A1" refers to "Story/Branch_A1". The component sits on the parent, which stays active
// while its children are hidden.
json tellingScene() {
  json teller = {{"kind", "StoryTelling"}};
  json branches = json::array();
  for (const char* b : kTreeBranches) {
    teller[b] = std::string("Story/") + b;
    branches.push_back(plain(b));
  }
  return json::array({{{"name", "Story"}, {"components", {teller}}, {"children", branches}}});
}

TEST(StoryTellingTest, HidesAllNineBranchesAndEachOpenShowsOnlyItsOwnForGood) {
  StoryStage s;
  ASSERT_TRUE(s.load(tellingScene())) << s.logText();
  s.runtime().runFrame();
  for (const char* b : kTreeBranches) EXPECT_FALSE(s.node(std::string("Story/") + b).activeSelf());
  auto& teller = s.get<StoryTelling>("Story");
  for (size_t i = 0; i < kTreeBranches.size(); ++i) {
    std::string name = kTreeBranches[i];
    SCOPED_TRACE(name);
    // By name, as a choice's clicked event calls it: "Branch_A1" -> "OpenA1".
    teller.call(Name("Open" + name.substr(7)));
    s.runtime().runFrame();
    // Branches open in array order and none closes again, so after step i exactly the entries 0 to
    // i are shown. At i = 1, Branch_A and Branch_B are visible and the other seven are hidden.
    for (size_t j = 0; j < kTreeBranches.size(); ++j) {
      EXPECT_EQ(s.node(std::string("Story/") + kTreeBranches[j]).activeSelf(), j <= i)
          << kTreeBranches[j];
    }
  }
}

TEST(StoryTellingTest, AStoryLackingABranchFailsToLoadNamingNodeAndPart) {
  StoryStage s;
  json scene = tellingScene();
  // Only the reference is erased; the child node Branch_B2 is still in the scene, so the load
  // fails because of the missing key and not a missing node.
  scene[0]["components"][0].erase("Branch_B2");
  EXPECT_FALSE(s.load(scene));
  EXPECT_TRUE(s.runtime().log().contains("StoryTelling on \"Story\" needs \"Branch_B2\""))
      << s.logText();
}

// The decision frame is 1; each option branch ends at frame 3, and the final
// branch follows at 4.
class FiestaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.load(
        json::array({stripNode(),
                     {{"name", "Story"},
                      {"components",
                       {{{"kind", "FiestaStory"},
                         {"Branch_A", "Story/A"},
                         {"Branch_B", "Story/B"},
                         {"Branch_C", "Story/C"},
                         {"Branch_Final", "Story/Final"},
                         {"ReturnFrameIndex", 1},
                         {"Option_A", "Story/OptA"},
                         {"Option_B", "Story/OptB"},
                         {"Option_C", "Story/OptC"}}}},
                      {"children", json::array({plain("A"), plain("B"), plain("C"), plain("Final"),
                                                plain("OptA"), plain("OptB"), plain("OptC")})}}})))
        << s.logText();
    // The branches are hidden by the time this frame has run, and the tests rely on that as their
    // starting state.
    s.runtime().runFrame();
  }
  bool shown(const std::string& n) { return s.node("Story/" + n).activeSelf(); }
  FiestaStory& fiesta() { return s.get<FiestaStory>("Story"); }
  StoryStage s;
};

TEST_F(FiestaTest, FirstFrameHidesTheBranchesAndLeavesTheOptions) {
  for (const char* b : {"A", "B", "C", "Final"}) EXPECT_FALSE(shown(b)) << b;
  for (const char* o : {"OptA", "OptB", "OptC"}) EXPECT_TRUE(shown(o)) << o;
}

// Walks all six orders. With B, C, A, the ends of B and C return to frame 1 with every branch
// hidden, and the end of A opens Final at frame 4. The array starts sorted, which next_permutation
// needs to reach every order.
TEST_F(FiestaTest, EveryOrderOfTheOptionsReturnsTwiceThenGlidesIntoTheFinalBranch) {
  std::array<char, 3> order{'A', 'B', 'C'};
  do {
    SCOPED_TRACE(std::string(order.begin(), order.end()));
    // Reloads the scene for each order, since the previous one left its options hidden and Final
    // shown. The framework has already called it once, so the first order loads twice.
    SetUp();
    for (size_t i = 0; i < order.size(); ++i) {
      std::string letter(1, order[i]);
      fiesta().call(Name("Open" + letter));
      EXPECT_TRUE(shown(letter));
      EXPECT_FALSE(shown("Opt" + letter));
      s.camera().JumpTo(3);  // the child went through the branch's frames
      fiesta().OnBranchEnded();
      if (i < 2) {
        EXPECT_EQ(s.camera().currentFramePosition, 1) << "back at the decision frame";
        // The return is a jump, not a glide: the strip is already at rest when the call comes
        // back.
        EXPECT_FALSE(s.camera().isLerping());
        for (const char* b : {"A", "B", "C", "Final"}) EXPECT_FALSE(shown(b)) << b;
      } else {
        EXPECT_TRUE(shown("Final"));
        EXPECT_TRUE(shown(letter)) << "the last branch stays while the strip glides on";
        EXPECT_EQ(s.camera().currentFramePosition, 4);
        EXPECT_TRUE(s.camera().isLerping());
        // Runs past the end of the glide so the strip's resting place can be compared. Frame 4
        // rests at x = -2080, four times the -520 of frame 1.
        s.runtime().runFor(1.1);
        EXPECT_EQ(s.stripAt(), (Vec2{-2080, 50}));
      }
    }
    for (const char* o : {"OptA", "OptB", "OptC"}) EXPECT_FALSE(shown(o)) << o;
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(FiestaTest, BranchEndedDuringAGlideWaitsForItsEndThenReturnsOnce) {
  fiesta().OpenB();
  s.camera().JumpTo(2);
  s.camera().GotoNext();  // gliding to 3
  // Stops partway through the glide, so both calls below arrive while the strip is still moving.
  // The current frame already reads 3, because it names the glide's target.
  s.runtime().runFor(0.4);
  // Drops the records of the earlier moves, so the frame list checked at the end holds only what
  // the two calls cause.
  s.runtime().trace().clear();
  fiesta().OnBranchEnded();
  fiesta().OnBranchEnded();  // pressed twice
  EXPECT_EQ(s.camera().currentFramePosition, 3) << "the strip glides on";
  EXPECT_TRUE(shown("B")) << "the branch stays shown while the strip glides onto it";
  s.runtime().runFor(1);
  EXPECT_EQ(s.camera().currentFramePosition, 1) << "back at the decision frame";
  EXPECT_EQ(s.stripAt(), (Vec2{-520, 50}));
  for (const char* b : {"A", "B", "C", "Final"}) EXPECT_FALSE(shown(b)) << b;
  std::vector<int> frames;
  for (auto& r : s.runtime().trace().recordsOf("frame")) frames.push_back(r["frame"]);
  // Two returns would give {1, 1}, even though the camera would end at the same frame.
  EXPECT_EQ(frames, (std::vector<int>{1})) << "the branch end is done once";
}

class CircleMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto item = [](const std::string& name, float x, float y) {
      return plain(name, {{{"kind", "UiRect"}, {"anchoredPosition", {x, y}}}});
    };
    ASSERT_TRUE(s.load(
        json::array({{{"name", "Map"},
                      {"components", {{{"kind", "UiRect"}}}},
                      {"children",
                       {item("Isle", -200, 40), item("Monster", 0, -60), item("Ship", 210, 15),
                        plain("Mark", {{{"kind", "UiRect"}, {"anchoredPosition", {5, 5}}},
                                       {{"kind", "PiratesCircleMark"},
                                        {"isle", "Map/Isle"},
                                        {"monster", "Map/Monster"},
                                        {"ship", "Map/Ship"}}})}}}})))
        << s.logText();
    s.runtime().runFrame();
  }
  // Works while the mark is hidden too, because the position is read from its component and not
  // from what is drawn.
  Vec2 markAt() { return s.get<UiRect>("Map/Mark").anchoredPosition(); }
  StoryStage s;
};

TEST_F(CircleMarkTest, HiddenAtFirstThenMovedOntoTheItemAndShown) {
  EXPECT_FALSE(s.node("Map/Mark").activeSelf());
  struct Case {
    int32_t selection;
    Vec2 at;
  };
  // The order matters: 0, 1 and 2 pick isle, monster and ship, while 3 and -1 match no item and
  // leave the mark where case 1 put it, at (0, -60).
  for (Case c : {Case{2, {210, 15}}, Case{0, {-200, 40}}, Case{1, {0, -60}}, Case{3, {0, -60}},
                 Case{-1, {0, -60}}}) {
    SCOPED_TRACE(c.selection);
    // Hidden again before each call, so the visibility check proves that this very call shows the
    // mark.
    s.node("Map/Mark").setActive(false);
    s.get<PiratesCircleMark>("Map/Mark").call("GotoAndPlay", Value(c.selection));
    EXPECT_EQ(markAt(), c.at);
    EXPECT_TRUE(s.node("Map/Mark").activeSelf());
  }
}

// Here no earlier selection has moved the mark, so it keeps the (5, 5) it was loaded with.
TEST_F(CircleMarkTest, GotoAndPlayThreeShowsTheMarkAtItsPreviousPlace) {
  s.get<PiratesCircleMark>("Map/Mark").GotoAndPlay(3);
  EXPECT_EQ(markAt(), (Vec2{5, 5}));
  EXPECT_TRUE(s.node("Map/Mark").activeSelf());
}

}  // namespace
}  // namespace nuko::test
