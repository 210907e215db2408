// The narrator's interface reminders in the demo app, played from the launch
// scene with input scripts on the virtual clock: heard once the child has not
// touched anything for 30 seconds, on the main screen and in the stories, and
// never over another voice.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/device/DeviceLanguage.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using Record = nlohmann::ordered_json;

bool promptsBuilt() {
  return std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) /
                                 "voice/en/iface_still_there.wav");
}

struct Line {
  std::string clip;
  std::string node;
  double from = 0;
  double to = 0;  // stopped, ended, or the end of its length
};

struct Quiet {
  const char* what;
  const char* script;
  double lastTouch;  // the script's last touch
  const char* node;  // where the reminders are played
  std::set<std::string> reminders;
  bool atOnce;  // the first one is heard at once, not after 30 s
  double seconds;
};

class DemoInterfacePromptsTest : public ::testing::Test {
 protected:
  void launch() {
    rt.reset();
    dir = std::make_unique<TempDir>();
    RuntimeOptions o;
    o.contentDir = NUKO_CONTENT_DIR;
    o.device.dataDir = dir->path();
    o.device.language = DeviceLanguage::English;
    rt = std::make_unique<Runtime>(o);
    rt->trace().setRecording(true);
    ASSERT_TRUE(rt->openScene(0));
  }
  void play(const std::string& script) {
    std::string error;
    auto parsed = InputScript::parse(script, "test", error);
    ASSERT_TRUE(parsed) << error;
    rt->system<InputSystem>().play(*parsed);
  }
  // Every voice line heard ("voice/<language>/..."), from its start to its
  // stop (or its length).
  std::vector<Line> voices() const {
    std::vector<Line> out;
    for (const Record& r : rt->trace().records()) {
      const std::string event = r.value("event", "");
      if (event == "sound started" && r.value("file", "").rfind("voice/", 0) == 0) {
        double t = r["t"];
        out.push_back({r["clip"], r.value("node", ""), t, t + r.value("length", 0.0)});
      } else if (event == "sound stopped") {
        for (Line& l : out) {
          if (l.clip == r["clip"] && l.node == r.value("node", "") && l.to > r["t"].get<double>()) {
            l.to = r["t"];
            break;
          }
        }
      }
    }
    return out;
  }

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
       false,
       80},
      // The voice off silences the app's voices, not these reminders.
      {"main screen, voice off",
       "0.5 toggle Main/UI/VoiceButton\n",
       0.5,
       "Main/Voices/Prompts",
       {"iface_tap_nuko"},
       false,
       70},
      {"story frame",
       "1 tap Main/Nuko\n3.5 tap Main/Dreams/Clouds/Story2\n",
       3.5,
       "Story/Interface",
       {"iface_still_there"},
       false,
       80},
      {"decision frame",
       "1.177 tap Main/Nuko\n2.777 tap Main/Dreams/Clouds/Story3\n"
       "11.817 tap Story/StoryRoot/Strip/F1/Replay\n",
       11.817,
       "Story/Interface",
       {"iface_choose_what_happens", "iface_what_next"},
       false,
       80},
  };
  for (const Quiet& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    play(c.script);
    rt->runFor(c.seconds);
    const std::vector<Line> heard = voices();
    int reminders = 0;
    for (const Line& l : heard) {
      if (l.node != c.node || !c.reminders.count(l.clip)) continue;
      // Coming back after the first 30 s, a reminder may give way once to
      // another voice: by the second series it has been heard.
      if (l.from >= c.lastTouch + 30 && l.from < c.lastTouch + 61) ++reminders;
    }
    EXPECT_GE(reminders, 1) << "no reminder in the half-minute after 30 quiet seconds";
    for (const Line& l : heard) {
      if (l.node == c.node && c.reminders.count(l.clip) && !c.atOnce) {
        EXPECT_GE(l.from, c.lastTouch + 30) << "a reminder before 30 quiet seconds";
      }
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

}  // namespace
}  // namespace nuko::test
