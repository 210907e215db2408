/*
 * Tests story frames by loading small scenes into a StoryStage, stepping the virtual clock and
 * reading back node state, sounds and trace records. The camera announces a frame number, and the
 * frame carrying it becomes current, grows for one second, narrates and, after a pause, has its
 * prompt repeated. The other frames shrink to half size and offer play. Timings follow from the
 * clip lengths in kVoices, the 3-second video and that one second, so changing any of these shifts
 * the expected times. A scene has to be loaded before nodes are looked up, and the first
 * runFrame() raises the change to frame 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/SGamePackageSave.h"
#include "platform/media/VideoPlayback.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "story/FrameDefinition.h"
#include "story/SelectionClickedQuad.h"
#include "story/StoryContent.h"

namespace nuko::test {
namespace {

// The voices of the frames, their prompts and the choices on frame 2.
const std::map<std::string, double> kVoices = {
    {"n_F0", 2},          {"n_F1", 2},       {"n_F2", 2}, {"n_Twin", 2}, {"prompt_next", 1},
    {"prompt_choose", 1}, {"prompt_end", 1}, {"c_A", 1},  {"c_B", 1.5}};

// Story: frame 0 with a 3-second video, frame 1 plain, frame 2 a decision.
class FrameTest : public ::testing::Test {
 protected:
  // The clips are written before any scene is loaded, since their lengths in seconds decide when
  // narrations end and prompts follow.
  void SetUp() override { writeStoryContent(s.content, kVoices); }
  // The setup fields go by position: name, index, has a video, is a decision, and in PressRules a
  // fifth that sends presses to a tally instead of the camera.
  void open(std::vector<FrameSetup> frames = {{"F0", 0, true}, {"F1", 1}, {"F2", 2, false, true}}) {
    ASSERT_TRUE(s.load(storyScene(frames))) << s.logText();
  }
  FrameDefinition& frame(const std::string& n) { return s.get<FrameDefinition>("Strip/" + n); }
  SceneNode& replay(const std::string& n) { return s.node("Strip/" + n + "/Replay"); }
  // Gives the name of the picture set over the button's own one, or "none" where nothing overrides
  // it, so a test can tell "play" from "replay".
  std::string replaySprite(const std::string& n) {
    auto& sp = replay(n).getComponent<ImageView>()->overrideSprite();
    return sp ? sp->name() : "none";
  }
  double now() { return s.runtime().clock().time(); }
  // Condenses the trace to the video's starts and stops in order. A stop carries its reason, so a
  // video cut off by the code reads "stopped stopped": the event, then the reason.
  std::vector<std::string> videoEvents() {
    std::vector<std::string> out;
    for (const auto& r : s.runtime().trace().records()) {
      std::string e = r["event"];
      if (e == "video started") out.push_back("started");
      if (e == "video stopped") out.push_back(std::string("stopped ") + std::string(r["reason"]));
    }
    return out;
  }
  void checkGrowing(int index, const std::string& prompt);
  StoryStage s;
};

// No runFrame() here, so this is the state right after loading. Places follow 310 + 520 * index,
// giving 830 for index 1. Index -1 would give -210 by that rule, but the frame keeps its authored
// place.
TEST_F(FrameTest, CreationPlacesWaitsAtHalfSizeAndFrameZeroStartsItsVideo) {
  open({{"F0", 0, true}, {"F1", 1}, {"Loose", -1}});
  EXPECT_EQ(s.get<UiRect>("Strip/F0").anchoredPosition(), (Vec2{310, 0}));
  EXPECT_EQ(s.get<UiRect>("Strip/F1").anchoredPosition(), (Vec2{830, 0}));
  EXPECT_EQ(s.get<UiRect>("Strip/Loose").anchoredPosition(), (Vec2{7, 9})) << "stays as authored";
  EXPECT_EQ(s.node("Strip/F1").localScale(), (Vec3{0.5f, 0.5f, 1}));
  // Frame 0 with a video: full size and playing before any frame change.
  EXPECT_EQ(s.node("Strip/F0").localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(s.node("Strip/F0/Video").activeSelf());
  EXPECT_FALSE(replay("F0").activeSelf());
  EXPECT_EQ(videoEvents(), (std::vector<std::string>{"started"}));
  // Creation already schedules ShowReplay for the video's end. The call outlives the restart made
  // by the first frame change, which the next tests depend on.
  EXPECT_TRUE(frame("F0").hasTimedCall("ShowReplay"));
}

TEST_F(FrameTest, StoryStartMakesFrameZeroCurrentAndOffersPlayOnEveryOtherFrame) {
  open();
  s.runtime().runFrame();
  EXPECT_TRUE(frame("F0").isCurrent());
  EXPECT_FALSE(replay("F0").activeSelf());
  for (const char* n : {"F1", "F2"}) {
    EXPECT_FALSE(frame(n).isCurrent()) << n;
    EXPECT_TRUE(replay(n).activeSelf()) << n;
    EXPECT_EQ(replaySprite(n), "play") << n;
  }
  EXPECT_EQ(s.get<TextLabel>("Subtitle").text(), "s_f0");
}

// Two ShowReplay calls are in play here: one from creation, due at 3 s, and one from the restart
// at 0.04 s, due at 3.04 s.
TEST_F(FrameTest,
       FrameZeroPlaysAgainOnTheEventNarratesOneSecondLaterAndShowsReplayOnceTheNarrationEnds) {
  open();
  s.runtime().runFrame();  // the event with 0 at 0.04
  double event = now();
  // The video started at creation is stopped and begun again by the event, so its end moves from 3
  // s to 3.04 s.
  EXPECT_EQ(videoEvents(), (std::vector<std::string>{"started", "stopped stopped", "started"}));
  // The video picture comes into view with the video's first played picture.
  EXPECT_FALSE(s.node("Strip/F0/Video").activeSelf());
  s.runtime().runFrames(2);
  EXPECT_TRUE(s.node("Strip/F0/Video").activeSelf());

  s.runtime().runFor(1.0);
  auto sounds = soundsStarted(s.runtime());
  ASSERT_GE(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].clip, "n_F0");
  EXPECT_NEAR(sounds[0].t, event + 1.0, 1e-9) << "the first fixed step one second after the event";

  // The ShowReplay of creation comes at 3 s, while the replayed video still
  // runs and the narration (2 s from 1.04 s) is still read: the arrow waits
  // for the narration's end, never over the picture while it is read.
  s.runtime().runFor(3.0 - now());
  ASSERT_NEAR(now(), 3.0, 1e-9);
  EXPECT_FALSE(replay("F0").activeSelf());
  // Now 3.2 s, past the end of both the narration and the restarted video.
  s.runtime().runFor(0.2);
  EXPECT_TRUE(replay("F0").activeSelf());
  EXPECT_EQ(replaySprite("F0"), "replay");
}

// After the event the frame grows for one second, then narrates and
// restarts its own prompt, after that prompt's delay.
void FrameTest::checkGrowing(int index, const std::string& prompt) {
  open();
  s.runtime().runFrame();
  // Frame 0 is left at once, before its own narration is due a second after its event. That is why
  // only two sounds are expected below.
  s.camera().JumpTo(index);
  std::string n = "F" + std::to_string(index);
  double event = now();
  // Clearing after the jump drops the records of loading and of frame 0, so the sounds counted
  // later belong to the frame under test.
  s.runtime().trace().clear();
  s.runtime().runFor(0.5);
  EXPECT_TRUE(frame(n).isLerping());
  EXPECT_GT(s.node("Strip/" + n).localScale().x, 0.5f);
  EXPECT_LT(s.node("Strip/" + n).localScale().x, 1.0f);
  EXPECT_LT(s.node("Strip/F0").localScale().x, 1.0f) << "the old frame shrinks";
  // 1.1 s after the event, just past the one second of growing, so both sizes must have reached
  // their exact end values.
  s.runtime().runFor(0.6);
  EXPECT_EQ(s.node("Strip/" + n).localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(s.node("Strip/F0").localScale(), (Vec3{0.5f, 0.5f, 1}));
  // Ends 5.1 s after the event: enough for the narration at 1 s and the prompt at 5 s, too short
  // for a second prompt.
  s.runtime().runFor(4);
  auto sounds = soundsStarted(s.runtime());
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].clip, "n_" + n);
  EXPECT_NEAR(sounds[0].t, event + 1, 1e-9);
  EXPECT_EQ(sounds[1].clip, prompt);
  // The tolerance is one 0.04 s frame and a little more, as the prompt may begin a frame late.
  EXPECT_NEAR(sounds[1].t, event + 1 + 4, 0.041) << "after the prompt's own delay";
  EXPECT_FALSE(replay(n).activeSelf()) << "no video: no replay while current";
}

TEST_F(FrameTest, AnOrdinaryFrameGrowsThenNarratesAndRepeatsTheOrdinaryPrompt) {
  checkGrowing(1, "prompt_next");
}

TEST_F(FrameTest, ADecisionFrameRepeatsTheDecisionPromptInstead) {
  checkGrowing(2, "prompt_choose");
}

// The decision frame F2 with two choices on it, A and B, each with its label
// (1 s and 1.5 s) and its subtitle.
json withChoices(json scene) {
  // Reaches the frame by position: the strip is the scene's fourth root and F2 its third child.
  // Both callers list three frames with F2 last, and a reordered storyScene would put the choices
  // on another node.
  json& f2 = scene[3]["children"][2];
  for (const char* name : {"A", "B"}) {
    const std::string path = std::string("Strip/F2/") + name;
    // The quad's click calls MouseDown on the SelectionClickedQuad of the same node, so a tap on a
    // choice goes through the same path as in a story.
    f2["children"].push_back(
        {{"name", name},
         {"components",
          json::array(
              {{{"kind", "ClickedQuad"},
                {"clicked",
                 {{{"target", path}, {"kind", "SelectionClickedQuad"}, {"method", "MouseDown"}}}}},
               voice(std::string("c_") + name),
               subtitle(std::string("c_") + name),
               {{"kind", "SelectionClickedQuad"}}})}});
  }
  return scene;
}

// The sounds started from `since` on, their times from `since`.
std::vector<Heard> heardFrom(Runtime& rt, double since) {
  std::vector<Heard> out;
  for (Heard h : soundsStarted(rt)) {
    // The small margin keeps a sound that starts exactly at `since` even if rounding puts it a
    // hair earlier.
    if (h.t < since - 1e-9) continue;
    h.t -= since;
    out.push_back(h);
  }
  return out;
}

// Follows one offer through its times from the frame change: A is heard from 3.5 to 4.5 s, B from
// 5 to 6.5 s, and the prompt at 6.5 + 4 = 10.5 s. With the voice off nothing is heard, no choice
// stands out and the frame counts as done early.
TEST_F(FrameTest, ADecisionFrameOffersItsChoicesAloudOneByOneAfterItsLineThenPrompts) {
  struct Case {
    bool voiceOn;
    // Clips heard from the frame change on, with their times from it.
    std::vector<Heard> heard;
  };
  // Grown at 1 s, the line (2 s) ends at 3; each label after half a second
  // of quiet; the prompt its own delay (4 s) after the offer.
  for (const Case& c :
       {Case{true, {{1, "n_F2"}, {3.5, "c_A"}, {5, "c_B"}, {10.5, "prompt_choose"}}},
        Case{false, {}}}) {
    SCOPED_TRACE(c.voiceOn ? "voice on" : "voice off");
    StoryStage fresh;
    writeStoryContent(fresh.content, kVoices);
    ASSERT_TRUE(fresh.load(withChoices(storyScene({{"F0", 0}, {"F1", 1}, {"F2", 2, false, true}}))))
        << fresh.logText();
    // Set after loading, because a runtime's start resets the saved settings, and before the first
    // frame, so that no sound slips out.
    SGamePackageSave::GetInstance().m_VoiceActive = c.voiceOn;
    fresh.runtime().runFrame();
    fresh.camera().JumpTo(2);
    const double event = fresh.runtime().clock().time();
    auto& frame2 = fresh.get<FrameDefinition>("Strip/F2");
    auto scale = [&](const char* n) {
      return fresh.node(std::string("Strip/F2/") + n).localScale().x;
    };
    // While a label is heard its picture stands out, and the frame has not
    // said all it has to say.
    fresh.runtime().runFor(4.0);
    EXPECT_EQ(scale("A"), c.voiceOn ? SelectionClickedQuad::kChosenScale : 1.0f);
    EXPECT_EQ(scale("B"), 1.0f);
    EXPECT_EQ(frame2.narrationDone(), !c.voiceOn);
    // 5.5 s after the change: A's label is over and B's is half a second in.
    fresh.runtime().runFor(1.5);
    EXPECT_EQ(scale("A"), 1.0f);
    EXPECT_EQ(scale("B"), c.voiceOn ? SelectionClickedQuad::kChosenScale : 1.0f);
    // 7 s: B's label ended at 6.5 s, so the offer is over although the prompt is still to come.
    fresh.runtime().runFor(1.5);
    EXPECT_EQ(scale("B"), 1.0f);
    EXPECT_TRUE(frame2.narrationDone());
    EXPECT_FALSE(frame2.offeringChoices());
    // 11.5 s, one second past the prompt, so a missing or surplus sound shows up in the count.
    fresh.runtime().runFor(4.5);
    auto heard = heardFrom(fresh.runtime(), event);
    ASSERT_EQ(heard.size(), c.heard.size());
    for (size_t i = 0; i < heard.size(); ++i) {
      EXPECT_EQ(heard[i].clip, c.heard[i].clip);
      EXPECT_NEAR(heard[i].t, c.heard[i].t, 0.15) << heard[i].clip;
    }
  }
}

// The touch comes during A's label, when B is still waiting for its turn. B must then be heard for
// the touch alone and not again from the offer.
TEST_F(FrameTest, ATouchDuringTheOfferCutsItShortAndReadsTheTouchedChoice) {
  ASSERT_TRUE(s.load(withChoices(storyScene({{"F0", 0}, {"F1", 1}, {"F2", 2, false, true}}))))
      << s.logText();
  s.runtime().runFrame();
  s.camera().JumpTo(2);
  const double event = now();
  s.runtime().runFor(4.0);  // A's label is heard
  ASSERT_TRUE(frame("F2").offeringChoices());
  // The script's times are on the unscaled clock, so the tap is placed 0.1 s after the present
  // moment.
  s.playFromStart(std::to_string(s.runtime().clock().unscaledTime() + 0.1) + " tap Strip/F2/B\n");
  // The tap is 0.2 s old by then, well inside B's 1.5 s label, so B must still stand out.
  s.runtime().runFor(0.3);
  EXPECT_FALSE(frame("F2").offeringChoices());
  EXPECT_EQ(s.node("Strip/F2/A").localScale().x, 1.0f) << "the offered one steps back";
  EXPECT_EQ(s.node("Strip/F2/B").localScale().x, SelectionClickedQuad::kChosenScale)
      << "the touched one stands out while it is read";
  // Runs to 14.3 s after the change, beyond the 10.5 s at which an untouched offer would prompt,
  // so a prompt that was not cancelled would be heard.
  s.runtime().runFor(10);
  std::vector<std::string> clips;
  for (const Heard& h : heardFrom(s.runtime(), event)) clips.push_back(h.clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"n_F2", "c_A", "c_B"}))
      << "B once, for the touch; no prompt after a choice";
  const auto stopped = s.runtime().trace().recordsOf("sound stopped");
  ASSERT_FALSE(stopped.empty());
  EXPECT_TRUE(std::any_of(stopped.begin(), stopped.end(), [](const json& r) {
    return r["clip"] == "c_A" && r["reason"] == "stopped";
  })) << "A's label is cut off";
}

// With the presses counted by the tally, the camera stays on frame 1 and all three taps meet the
// same situation. Only the two frames that are not current pass their press on.
TEST_F(FrameTest, PressRules) {
  open({{"F0", 0, true, false, "tally"},
        {"F1", 1, false, false, "tally"},
        {"F2", 2, false, false, "tally"}});
  s.runtime().runFrame();
  s.camera().JumpTo(1);
  s.runtime().runFor(1.5);
  auto& presses = s.get<PressTally>("Presses");
  // Not current, before or after the current frame: GotoNext.
  s.playFromStart("2.0 tap Strip/F0\n2.1 tap Strip/F2\n2.2 tap Strip/F1\n");
  // The clock stands at 1.54 s and runs to 2.54 s, which covers all three taps.
  s.runtime().runFor(1);
  EXPECT_EQ(presses.hits, 2);
  EXPECT_FALSE(replay("F1").activeSelf()) << "current without a video: nothing";
  EXPECT_EQ(s.camera().currentFramePosition, 1);
}

// A press on the current frame has two outcomes: nothing while the video runs, and a fresh start
// of video and narration once it has ended. In neither case does the camera move.
TEST_F(FrameTest, PressingTheCurrentFrameReplaysOnlyOnceItsVideoHasEnded) {
  open();
  s.runtime().runFor(1.5);  // frame 0 current, grown, video playing (3 s)
  s.runtime().trace().clear();
  frame("F0").FramePressed();
  EXPECT_TRUE(videoEvents().empty()) << "while the video plays: nothing";
  EXPECT_TRUE(s.clipsStarted().empty());

  s.runtime().runFor(2);  // the video has run out, ShowReplay came
  EXPECT_TRUE(replay("F0").activeSelf());
  s.runtime().trace().clear();
  frame("F0").FramePressed();
  EXPECT_EQ(videoEvents(), (std::vector<std::string>{"started"}));
  EXPECT_FALSE(replay("F0").activeSelf());
  // Checked without running a frame: on a replay the narration starts with the press, without the
  // one second of growing that follows a frame change.
  EXPECT_EQ(s.clipsStarted(), (std::vector<std::string>{"n_F0"}));
  EXPECT_EQ(s.camera().currentFramePosition, 0);
  s.runtime().runFor(3.1);
  EXPECT_TRUE(replay("F0").activeSelf()) << "ShowReplay after the video's length";
  EXPECT_EQ(replaySprite("F0"), "replay");
}

// Leaving a frame stops its video but does not cancel the ShowReplay already scheduled, so the
// button changes from "play" to "replay" while another frame is current.
TEST_F(FrameTest, LeavingBeforeTheVideoEndsStopsItAndTheLateShowReplayStillComes) {
  open();
  s.runtime().runFor(1.2);
  s.playFromStart("1.3 tap Strip/F1\n");  // not current: its GotoNext moves the camera on
  s.runtime().runFor(0.2);
  EXPECT_EQ(s.camera().currentFramePosition, 1);
  EXPECT_FALSE(s.node("Strip/F0/Video").activeSelf());
  EXPECT_EQ(videoEvents().back(), "stopped stopped");
  EXPECT_TRUE(replay("F0").activeSelf());
  EXPECT_EQ(replaySprite("F0"), "play");
  s.runtime().runFor(2);  // past 3.04 s: the ShowReplay scheduled by the event
  EXPECT_FALSE(frame("F0").isCurrent());
  EXPECT_TRUE(replay("F0").activeSelf());
  EXPECT_EQ(replaySprite("F0"), "replay");
  s.playFromStart(std::to_string(now() + 0.1) +
                  " tap Strip/F0\n");  // pressing it raises its GotoNext
  s.runtime().runFor(0.2);
  // Pressing a frame that is not current moves one on from the current one, wherever the pressed
  // frame stands: from 1 to 2, not back to 0.
  EXPECT_EQ(s.camera().currentFramePosition, 2);
}

TEST_F(FrameTest, VoiceOffKeepsSubtitlesAndVideoButStartsNoNarrationAndStopsThePrompts) {
  open();
  SGamePackageSave::GetInstance().m_VoiceActive = false;  // after the runtime's fresh start
  s.runtime().runFrame();
  auto& normal = s.get<UITrSound>("Prompts/Normal");
  // Gives the prompt a pending Play, so the check below proves that the frame stops it rather than
  // merely never starting it.
  normal.Restart();  // a prompt left running from before
  ASSERT_TRUE(normal.hasTimedCall("Play"));
  s.runtime().runFor(6);
  EXPECT_FALSE(normal.hasTimedCall("Play")) << "stopped once the frame has grown";
  EXPECT_TRUE(s.clipsStarted().empty());
  EXPECT_EQ(s.get<TextLabel>("Subtitle").text(), "s_f0");
  EXPECT_EQ(videoEvents().size(), 4u) << "started twice, stopped once, ended once";
  // Pressing after the video: it replays, still silent.
  frame("F0").FramePressed();
  EXPECT_EQ(videoEvents().back(), "started");
  EXPECT_TRUE(s.clipsStarted().empty());
}

// Being current is decided by each frame comparing its own index with the announced number, so
// frames sharing an index both grow and both narrate.
TEST_F(FrameTest, TwoFramesWithOneIndexAreCurrentTogether) {
  open({{"F0", 0}, {"F1", 1}, {"Twin", 1}});
  s.runtime().runFrame();
  s.camera().GotoNext();
  s.runtime().runFor(1.1);
  EXPECT_TRUE(frame("F1").isCurrent());
  EXPECT_TRUE(frame("Twin").isCurrent());
  EXPECT_EQ(s.node("Strip/Twin").localScale(), (Vec3{1, 1, 1}));
  auto clips = s.clipsStarted();
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "n_F1"), 1);
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "n_Twin"), 1);
}

// Hiding the node silences the narrator and the prompt and takes the frame off the change event.
// Its current state is left as it was, so it can be out of date until the next change after it is
// shown again.
TEST_F(FrameTest, AHiddenStoryFallsSilentKeepsItsFrameAndRejoinsAtTheNextChange) {
  open();
  s.runtime().runFrame();
  s.camera().JumpTo(1);
  s.runtime().runFor(1.1);  // narration of frame 1 started, prompt pending
  auto& normal = s.get<UITrSound>("Prompts/Normal");
  ASSERT_TRUE(normal.hasTimedCall("Play"));
  s.node("Strip/F1").setActive(false);
  EXPECT_FALSE(normal.hasTimedCall("Play"));
  EXPECT_FALSE(replay("F1").activeSelf());
  EXPECT_EQ(s.get<UITrSound>("Strip/F1").AudioClipLength, 0) << "the narrator was stopped";
  s.camera().JumpTo(2);
  EXPECT_TRUE(frame("F1").isCurrent()) << "it did not hear the change";
  s.node("Strip/F1").setActive(true);
  // The frame still thought itself current, yet the change starts its growing anew.
  s.camera().JumpTo(1);
  EXPECT_TRUE(frame("F1").isCurrent());
  EXPECT_TRUE(frame("F1").isLerping());
}

// Each case takes one required part from F1 and leaves F0 whole, so the single error must name F1
// and that part. The others follow the same pattern.
TEST_F(FrameTest, AFrameLackingARequiredPartFailsToLoadWithOneErrorNamingNodeAndPart) {
  struct Case {
    const char* part;
    void (*strip)(json& frameNode);
  };
  for (Case c : {Case{"Replay",
                      [](json& f) {
                        for (auto& k : f["components"])
                          if (k["kind"] == "FrameDefinition") k.erase("Replay");
                      }},
                 Case{"NormalFrame",
                      [](json& f) {
                        for (auto& k : f["components"])
                          if (k["kind"] == "FrameDefinition") k.erase("NormalFrame");
                      }},
                 Case{"DecisionFrame",
                      [](json& f) {
                        // Set to null instead of erased, so that a reference present but empty is
                        // also reported as missing.
                        for (auto& k : f["components"])
                          if (k["kind"] == "FrameDefinition") k["DecisionFrame"] = nullptr;
                      }},
                 Case{"EndFrame",
                      [](json& f) {
                        for (auto& k : f["components"])
                          if (k["kind"] == "FrameDefinition") k.erase("EndFrame");
                      }},
                 Case{"SubtitleString",
                      [](json& f) {
                        auto& cs = f["components"];
                        for (size_t i = 0; i < cs.size(); ++i)
                          if (cs[i]["kind"] == "TrString") cs.erase(i);
                      }},
                 Case{"NarratorAudio", [](json& f) {
                        auto& cs = f["components"];
                        for (size_t i = 0; i < cs.size(); ++i)
                          if (cs[i]["kind"] == "UITrSound") cs.erase(i);
                      }}}) {
    SCOPED_TRACE(c.part);
    StoryStage fresh;
    writeStoryContent(
        fresh.content,
        {{"n_F0", 1}, {"n_F1", 1}, {"prompt_next", 1}, {"prompt_choose", 1}, {"prompt_end", 1}});
    json scene = storyScene({{"F0", 0}, {"F1", 1}});
    c.strip(scene[3]["children"][1]);
    EXPECT_FALSE(fresh.load(scene));
    EXPECT_EQ(fresh.runtime().log().count(LogLevel::Error), 1u) << fresh.logText();
    EXPECT_TRUE(fresh.runtime().log().contains(
        std::string("FrameDefinition on \"Strip/F1\" needs \"") + c.part + "\""))
        << fresh.logText();
    // A failed load leaves nothing of the scene behind, not even the intact frame F0.
    EXPECT_EQ(fresh.runtime().find("Strip"), nullptr);
  }
}

TEST_F(FrameTest, OptionalPartsMayBeMissing) {
  // No video, no video picture, no button: the frame still works.
  open({{"F0", 0}, {"F1", 1}});
  s.runtime().runFrame();
  frame("F0").FramePressed();
  EXPECT_EQ(s.camera().currentFramePosition, 0);
  // F1 is not current, so its press moves the camera on. The 1.1 s below cover the one-second
  // glide, which ends at -520 * 1.
  frame("F1").FramePressed();
  s.runtime().runFor(1.1);
  EXPECT_EQ(s.stripAt(), (Vec2{-520, 50}));
  EXPECT_TRUE(frame("F1").isCurrent());
}

// The camera does not limit the number: JumpTo(7) puts the strip at -3640 and JumpTo(-5) at 2600.
// The index -1 that leaves a frame unplaced at creation is still matched like any other, so Loose
// can become current. The cases share one stage, each jumping from where the last one ended.
TEST_F(FrameTest, AJumpToANumberNoFrameCarriesLeavesNoFrameCurrent) {
  open({{"F0", 0}, {"F1", 1}, {"Loose", -1}});
  s.runtime().runFrame();
  struct Case {
    int32_t to;
    const char* current;  // the one current frame, or none
  };
  for (Case c : {Case{-5, nullptr}, Case{7, nullptr}, Case{-1, "Loose"}, Case{1, "F1"}}) {
    SCOPED_TRACE(c.to);
    s.camera().JumpTo(c.to);
    EXPECT_EQ(s.stripAt(), (Vec2{-520.0f * c.to, 50}));
    for (const char* n : {"F0", "F1", "Loose"}) {
      bool current = c.current && std::string(c.current) == n;
      EXPECT_EQ(frame(n).isCurrent(), current) << n;
      EXPECT_EQ(replay(n).activeSelf(), !current) << n;
      if (!current) {
        EXPECT_EQ(replaySprite(n), "play") << n;
      }
    }
  }
}

}  // namespace
}  // namespace nuko::test
