// What a child hears in the demo app, played from the launch scene with input
// scripts on the virtual clock: one voice at a time, none with the voice off,
// no prompt after the child did what it asks, and the back key after bedtime.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Bedtime.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/scene/Runtime.h"
#include "support/DemoRuntime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using Record = nlohmann::ordered_json;

bool voicesBuilt() {
  return std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) /
                                 "voice/ko/prompt_choose.wav");
}

class DemoVoicesTest : public ::testing::Test {
 protected:
  // A first start of the app, with a data folder of its own.
  void launch(DeviceLanguage language) {
    rt.reset();
    dirs.push_back(std::make_unique<TempDir>());
    rt = recordedDemo(dirs.back()->path(), language);
    ASSERT_TRUE(rt->openScene(0));
  }
  void play(const std::string& script) {
    std::string error;
    ASSERT_TRUE(playScript(*rt, script, error)) << error;
  }
  std::vector<HeardVoice> voices() const { return heardVoices(*rt); }
  void expectOneVoiceAtATime() const {
    std::vector<HeardVoice> heard = voices();
    for (size_t i = 0; i < heard.size(); ++i) {
      for (size_t j = i + 1; j < heard.size(); ++j) {
        const double overlap = std::min(heard[i].to, heard[j].to) - heard[j].from;
        EXPECT_LE(overlap, 0.05) << heard[j].clip << " at " << heard[j].from << " over "
                                 << heard[i].clip << " (" << heard[i].from << " to " << heard[i].to
                                 << ")";
      }
    }
  }
  double firstTime(const char* event, const std::string& key, const std::string& value) const {
    for (const Record& r : rt->trace().recordsOf(event)) {
      if (r.value(key, "") == value) return r["t"];
    }
    return -1;
  }

  std::vector<std::unique_ptr<TempDir>> dirs;
  std::unique_ptr<Runtime> rt;
};

TEST_F(DemoVoicesTest, WithTheVoiceOffNeitherTheDreamsPanelNorTheGoodNightSpeaks) {
  if (!voicesBuilt()) GTEST_SKIP() << "content not built";
  launch(DeviceLanguage::English);
  Bedtime::GetInstance().setRunLimits(-1, 10);
  // The child waits for the dreams panel's voice before the evening ends.
  play("1 toggle Main/UI/VoiceButton\n3 tap Main/Nuko\n");
  rt->runFor(650);
  ASSERT_TRUE(Bedtime::GetInstance().asleep());
  const double off = firstTime("toggle", "node", "Main/UI/VoiceButton");
  ASSERT_GT(off, 0);
  for (const HeardVoice& h : voices()) {
    // The narrator's interface prompts speak whatever the setting.
    if (h.node == "Main/Voices/Prompts") continue;
    EXPECT_LE(h.to, off + 0.05) << h.clip << " is heard at " << h.from << " with the voice off";
  }
}

TEST_F(DemoVoicesTest, TheBackKeyAfterBedtimeWakesNukoThenEndsTheApp) {
  if (!voicesBuilt()) GTEST_SKIP() << "content not built";
  launch(DeviceLanguage::English);
  Bedtime::GetInstance().setRunLimits(-1, 10);
  // The dreams panel is open when the evening ends.
  play("1 tap Main/Nuko\n640 back\n665 back\n");
  rt->runFor(641);
  ASSERT_TRUE(Bedtime::GetInstance().asleep());
  EXPECT_FALSE(rt->quitRequested()) << "the first back key wakes Nuko";
  rt->runFor(20);
  // Nuko woke at night: nothing asks the child to lay him down again.
  for (const HeardVoice& h : voices()) {
    if (h.clip != "bedtime_good_night") {
      EXPECT_LT(h.from, 600.0) << h.clip << " after bedtime";
    }
  }
  EXPECT_FALSE(rt->quitRequested());
  rt->runFor(5);
  EXPECT_TRUE(rt->quitRequested()) << "with the panel closed the back key ends the app";
}

TEST_F(DemoVoicesTest, ReplayingAFrameStartsItsNarrationAgainInsteadOfDoublingIt) {
  if (!voicesBuilt()) GTEST_SKIP() << "content not built";
  launch(DeviceLanguage::English);
  // Frame 0's video (4 s) ends while its narration (6.8 s) still sounds.
  play("1 tap Main/Nuko\n3.5 tap Main/Dreams/Clouds/Story2\n9.5 tap Story/StoryRoot/Strip/F0\n");
  rt->runFor(20);
  int narrations = 0;
  for (const HeardVoice& h : voices()) narrations += h.clip == "s2_f0";
  EXPECT_EQ(narrations, 2);
  expectOneVoiceAtATime();
}

TEST_F(DemoVoicesTest, ChoosingADreamEndsItsVoiceBeforeTheStorySpeaks) {
  if (!voicesBuilt()) GTEST_SKIP() << "content not built";
  launch(DeviceLanguage::Korean);
  play("1 tap Main/Nuko\n4.5 tap Main/Dreams/Clouds/Story2\n");
  rt->runFor(12);
  ASSERT_GT(firstTime("sound started", "clip", "iface_choose_dream"), 0)
      << "the dreams panel spoke before the choice";
  expectOneVoiceAtATime();
}

// The taps of a child who listens to each frame and choice to the end.
struct ChoicePath {
  DeviceLanguage language;
  const char* script;
  double seconds;
};

TEST_F(DemoVoicesTest, ADecisionPromptWaitsForItsFrameAndNeverFollowsTheChoice) {
  if (!voicesBuilt()) GTEST_SKIP() << "content not built";
  const ChoicePath paths[] = {
      {DeviceLanguage::Korean,
       "1.177 tap Main/Nuko\n2.777 tap Main/Dreams/Clouds/Story3\n"
       "11.817 tap Story/StoryRoot/Strip/F1/Replay\n18.497 tap Story/StoryRoot/Strip/F1/Choice_C\n"
       "36.657 tap Story/StoryRoot/Strip/Branch_C/F2/Choice_1\n"
       "52.537 tap Story/StoryRoot/Strip/Branch_C1/F3\n",
       60},
      {DeviceLanguage::ChineseSimplified,
       "1.177 tap Main/Nuko\n2.777 tap Main/Dreams/Clouds/Story4\n"
       "15.417 tap Story/StoryRoot/Strip/F1/Replay\n27.057 tap Story/StoryRoot/Strip/F1/Option_C\n"
       "42.817 tap Story/StoryRoot/Strip/Branch_C/F3/Replay\n",
       50},
  };
  for (const ChoicePath& p : paths) {
    SCOPED_TRACE(p.script);
    launch(p.language);
    play(p.script);
    rt->runFor(p.seconds);
    expectOneVoiceAtATime();
    // After a choice is touched, its frame's prompt is not heard again
    // until the strip moves.
    double chosen = -1;
    for (const Record& r : rt->trace().records()) {
      const std::string event = r.value("event", "");
      const std::string node = r.value("node", "");
      if (event == "tap" && (node.find("/Choice_") != std::string::npos ||
                             node.find("/Option_") != std::string::npos)) {
        chosen = r["t"];
      } else if (event == "frame") {
        chosen = -1;
      } else if (event == "sound started" && chosen >= 0 &&
                 r.value("clip", "") == "prompt_choose") {
        ADD_FAILURE() << "the decision prompt starts at " << r["t"] << ", after the choice at "
                      << chosen;
      }
    }
  }
}

}  // namespace
}  // namespace nuko::test
