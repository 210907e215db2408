/*
 * Plays one story from its first frame through a choice to the chosen branch, with scene events
 * linking the steps. The scene is built as JSON, loaded and driven by two scripted taps; the
 * outcome is then read from the nodes and from the sounds in the trace.
 */
#include <gtest/gtest.h>

#include "story/FrameDefinition.h"
#include "story/StoryContent.h"

namespace nuko::test {
namespace {

// A short story through the input script: frame 0, a decision frame with two
// choices, and the chosen branch's frame, which becomes the next frame of
// the strip.
TEST(StoryRoadTest, ADecisionOpensTheChosenBranchWhoseFrameBecomesCurrent) {
  StoryStage s;
  writeStoryContent(s.content, {{"n_F0", 0.5},
                                {"n_F1", 0.5},
                                {"n_A0", 0.5},
                                {"n_B0", 0.5},
                                {"c_A", 2},
                                {"c_B", 2},
                                {"prompt_next", 0.5},
                                {"prompt_choose", 0.5},
                                {"prompt_end", 0.5}});
  json scene = storyScene({{"F0", 0}, {"F1", 1, false, true}});
  // storyScene puts the strip fourth, after the subtitle, the tally and the prompts. The reference
  // points into the scene array, so edits through it must be finished before the Choices node is
  // pushed, which may move the elements.
  json& strip = scene[3];
  json teller = {{"kind", "StoryTelling"}};
  for (const char* b : {"Branch_A", "Branch_B", "Branch_C", "Branch_A1", "Branch_A2", "Branch_B1",
                        "Branch_B2", "Branch_C1", "Branch_C2"}) {
    teller[b] = std::string("Strip/") + b;
    json branch = {{"name", b}, {"children", json::array()}};
    if (std::string(b) == "Branch_A" || std::string(b) == "Branch_B") {
      // b[7] is the branch letter, so Branch_A holds A0. Both branch frames take index 2, the one
      // after F0 and F1.
      std::string frame = std::string(1, b[7]) + "0";
      branch["children"].push_back(
          frameNode({frame, 2, false, false, "camera", "Strip/" + std::string(b)}));
    }
    strip["children"].push_back(branch);
  }
  strip["components"].push_back(teller);
  // The open call is listed before GotoNext so that the branch is open when the camera moves on.
  auto choice = [](const std::string& letter) {
    std::string name = "Choices/" + letter;
    return json{
        {"name", letter},
        {"components",
         json::array(
             {{{"kind", "ClickedQuad"}, {"clicked", {{{"target", name}, {"method", "MouseDown"}}}}},
              voice("c_" + letter),
              subtitle("c_" + letter),
              {{"kind", "SelectionClickedQuad"},
               {"clicked",
                {{{"target", "Strip"}, {"kind", "StoryTelling"}, {"method", "Open" + letter}},
                 {{"target", "Strip"},
                  {"kind", "MovieCameraAnimation"},
                  {"method", "GotoNext"}}}}}})}};
  };
  scene.push_back({{"name", "Choices"}, {"children", json::array({choice("A"), choice("B")})}});
  ASSERT_TRUE(s.load(scene)) << s.logText();

  s.playFromStart("1.5 tap Strip/F1\n3.0 tap Choices/A\n");
  // A0 is due to narrate at about 9 s, so 9.5 s takes in its start.
  s.runtime().runFor(9.5);

  auto& a0 = s.get<FrameDefinition>("Strip/Branch_A/A0");
  EXPECT_TRUE(a0.isCurrent());
  EXPECT_EQ(s.node("Strip/Branch_A/A0").localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(s.node("Strip/Branch_B").activeSelf());
  EXPECT_EQ(s.stripAt(), (Vec2{-1040, 50}));
  std::vector<std::string> narration;
  for (const auto& h : soundsStarted(s.runtime())) {
    if (!h.clip.starts_with("prompt_")) narration.push_back(h.clip);
  }
  EXPECT_EQ(narration, (std::vector<std::string>{"n_F0", "n_F1", "c_A", "n_A0"}));
  // The choice is heard 5 s after its touch, and the branch's frame narrates
  // once it has grown, one second after that.
  for (const auto& h : soundsStarted(s.runtime())) {
    // Without a match the time check would be skipped, but the list compared above already
    // requires n_A0 once.
    if (h.clip == "n_A0") {
      // The tolerance allows two frames of 0.04 s at the stage's 25 frames a second.
      EXPECT_NEAR(h.t, 3.0 + 5 + 1, 0.081);
    }
  }
}

}  // namespace
}  // namespace nuko::test
