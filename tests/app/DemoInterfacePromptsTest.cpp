// The narrator's interface reminders in the demo app, played from the launch
// scene with input scripts on the virtual clock: heard once the child has not
// touched anything for 30 seconds, on the main screen and in the stories, and
// never over another voice; none with the voice off, and none once the child
// has done what it asks.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/Runtime.h"
#include "support/DemoRuntime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using Record = nlohmann::ordered_json;

bool promptsBuilt() {
  return std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) /
                                 "voice/en/iface_still_there.wav");
}

struct Quiet {
  const char* what;
  const char* script;
  double lastTouch;  // the script's last touch
  const char* node;  // where the reminders are played
  std::set<std::string> reminders;
  bool heard;  // false: none is heard at all (the voice is off, a grown-up's panel is open)
  double seconds;
};

struct Done {
  const char* what;
  const char* script;
  double done;       // when the child did what the reminders ask
  const char* node;  // where the reminders are played
  std::set<std::string> reminders;
  double seconds;
};

class DemoInterfacePromptsTest : public ::testing::Test {
 protected:
  void launch() {
    rt.reset();
    dir = std::make_unique<TempDir>();
    rt = recordedDemo(dir->path());
    ASSERT_TRUE(rt->openScene(0));
  }
  void play(const std::string& script) {
    std::string error;
    ASSERT_TRUE(playScript(*rt, script, error)) << error;
  }
  std::vector<HeardVoice> voices() const { return heardVoices(*rt); }

  std::unique_ptr<TempDir> dir;
  std::unique_ptr<Runtime> rt;
};

TEST_F(DemoInterfacePromptsTest, RemindersComeAfterThirtySecondsWithoutATouchAndNeverOverAVoice) {
  if (!promptsBuilt()) GTEST_SKIP() << "content not built";
  const Quiet cases[] = {
      // Nuko woken again: the main screen with the dreams panel closed.
      {"main screen",
       "1 tap Main/Nuko\n12 tap Main/Nuko\n",
       12,
       "Main/Voices/Prompts",
       {"iface_tap_nuko"},
       true,
       80},
      // The dreams panel open: "choose a dream", and in between "tap Nuko to
      // wake him up".
      {"dreams panel",
       "1 tap Main/Nuko\n",
       1,
       "Main/Voices/Prompts",
       {"iface_choose_dream", "iface_tap_nuko_wake"},
       true,
       80},
      {"story frame",
       "1 tap Main/Nuko\n3.5 tap Main/Dreams/Clouds/Story2\n",
       3.5,
       "Story/Interface",
       {"iface_still_there"},
       true,
       80},
      {"decision frame",
       "1.177 tap Main/Nuko\n2.777 tap Main/Dreams/Clouds/Story3\n"
       "11.817 tap Story/StoryRoot/Strip/F1/Replay\n",
       11.817,
       "Story/Interface",
       {"iface_choose_what_happens", "iface_what_next"},
       true,
       80},
      // A grown-up at the parental gate: no "tap Nuko" while it is open.
      {"grown-ups' gate",
       "1 tap Main/Nuko\n12 tap Main/Nuko\n20 tap Main/UI/ParentsButton\n",
       20,
       "Main/Voices/Prompts",
       {},
       false,
       100},
      // The voice off: no reminder at all, wherever the child waits.
      {"main screen, voice off",
       "0.5 toggle Main/UI/VoiceButton\n3 tap Main/UI/LanguageButton\n",
       3,
       "Main/Voices/Prompts",
       {},
       false,
       80},
      {"dreams panel, voice off",
       "0.5 toggle Main/UI/VoiceButton\n1 tap Main/Nuko\n",
       1,
       "Main/Voices/Prompts",
       {},
       false,
       100},
      {"story frame, voice off",
       "0.5 toggle Main/UI/VoiceButton\n1 tap Main/Nuko\n3.5 tap Main/Dreams/Clouds/Story2\n",
       3.5,
       "Story/Interface",
       {},
       false,
       80},
  };
  for (const Quiet& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    play(c.script);
    rt->runFor(c.seconds);
    const std::vector<HeardVoice> heard = voices();
    int reminders = 0;
    for (const HeardVoice& l : heard) {
      if (!c.heard) {
        EXPECT_EQ(l.node.rfind(c.node, 0), std::string::npos)
            << l.clip << " at " << l.from << ", where none is wanted";
        continue;
      }
      if (l.node != c.node || !c.reminders.count(l.clip)) continue;
      EXPECT_GE(l.from, c.lastTouch + 30) << l.clip << ": a reminder before 30 quiet seconds";
      // Coming back after the first 30 s, a reminder may give way once to
      // another voice: by the second series it has been heard.
      if (l.from < c.lastTouch + 61) ++reminders;
    }
    if (c.heard) {
      EXPECT_GE(reminders, 1) << "no reminder in the half-minute after 30 quiet seconds";
    }
    std::set<std::string> clips;
    for (const HeardVoice& l : heard) {
      if (l.node == c.node) clips.insert(l.clip);
    }
    for (const std::string& clip : clips) {
      EXPECT_TRUE(c.reminders.count(clip)) << clip << " is not a reminder of " << c.what;
    }
    for (size_t i = 0; i < heard.size(); ++i) {
      for (size_t j = i + 1; j < heard.size(); ++j) {
        const double overlap = std::min(heard[i].to, heard[j].to) - heard[j].from;
        EXPECT_LE(overlap, 0.05) << heard[j].clip << " at " << heard[j].from << " over "
                                 << heard[i].clip << " (" << heard[i].from << " to " << heard[i].to
                                 << ")";
      }
    }
  }
}

TEST_F(DemoInterfacePromptsTest, NoReminderStartsOnceTheChildHasDoneWhatItAsks) {
  if (!promptsBuilt()) GTEST_SKIP() << "content not built";
  const Done cases[] = {
      // Both dreams-panel reminders heard (at about 33 and 48 s), then a dream
      // is chosen, or Nuko is woken.
      {"a dream chosen",
       "1 tap Main/Nuko\n50 tap Main/Dreams/Clouds/Story2\n",
       50,
       "Main/Voices/Prompts",
       {"iface_choose_dream", "iface_tap_nuko_wake"},
       120},
      {"Nuko woken",
       "1 tap Main/Nuko\n50 tap Main/Nuko\n",
       50,
       "Main/Voices/Prompts",
       {"iface_choose_dream", "iface_tap_nuko_wake"},
       120},
      // Nuko lain down while "tap Nuko" is due.
      {"Nuko tapped",
       "1 tap Main/Nuko\n5 tap Main/Nuko\n40 tap Main/Nuko\n",
       40,
       "Main/Voices/Prompts",
       {"iface_tap_nuko"},
       120},
      // A choice touched shortly before the decision reminder is due (at
      // about 42 s): it is read out and the story waits on it for 5 s; no
      // reminder to choose comes meanwhile.
      {"a choice touched",
       "1.177 tap Main/Nuko\n2.777 tap Main/Dreams/Clouds/Story3\n"
       "11.817 tap Story/StoryRoot/Strip/F1/Replay\n40 tap Story/StoryRoot/Strip/F1/Choice_A\n",
       40,
       "Story/Interface",
       {"iface_choose_what_happens", "iface_what_next"},
       60},
      // Nuko woken from the story by the back key's question, shortly before
      // the reminder to go on is due (at about 35 s): he goes, and no
      // reminder comes.
      {"woken from the story",
       "1 tap Main/Nuko\n3.5 tap Main/Dreams/Clouds/Story2\n10 back\n33 tap Story/Popup/Yes\n",
       33,
       "Story/Interface",
       {"iface_still_there"},
       60},
  };
  for (const Done& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    play(c.script);
    rt->runFor(c.seconds);
    std::set<std::string> before;
    for (const HeardVoice& l : voices()) {
      if (l.node.rfind(c.node, 0) != 0 || !c.reminders.count(l.clip)) continue;
      if (l.from < c.done) before.insert(l.clip);
      EXPECT_LT(l.from, c.done) << l.clip << " at " << l.from << ", after the child did it";
      EXPECT_LE(l.to, c.done + 0.05) << l.clip << " goes on after the child did it";
    }
    // Each was heard before (one of the decision reminder's two forms).
    if (c.reminders.count("iface_tap_nuko_wake") || c.reminders.count("iface_tap_nuko")) {
      EXPECT_EQ(before, c.reminders) << "each reminder was heard before";
    }
  }
}

}  // namespace
}  // namespace nuko::test
