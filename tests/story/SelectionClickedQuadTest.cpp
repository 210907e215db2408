/*
 * Checks when a story choice raises its events after a touch, and what is heard and shown
 * meanwhile. The fixture loads four choice nodes wired to one log node, and input scripts tap them
 * on a virtual clock. The choices call the log through their scene events, and the tests compare
 * its times with the expected waits. Script times count from the app's start, so later touches add
 * the present clock time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/SGamePackageSave.h"
#include "platform/ui/TextLabel.h"
#include "story/SelectionClickedQuad.h"
#include "story/StoryContent.h"

namespace nuko::test {
namespace {

// Records when the choice's events come.
class ChoiceLog : public ComponentOf<ChoiceLog> {
 public:
  struct Event {
    std::string what;
    double t;
  };
  std::vector<Event> events;
  static void describe(ClassBuilder<ChoiceLog>& b) {
    b.kind("StoryTestChoiceLog");
    b.method<&ChoiceLog::Pre>("Pre");
    b.method<&ChoiceLog::Clicked>("Clicked");
  }
  void Pre() { events.push_back({"pre_audio", runtime().clock().time()}); }
  void Clicked() { events.push_back({"clicked", runtime().clock().time()}); }
};

// A choice touched through its ClickedQuad, as scenes bind it.
json choiceNode(const std::string& name, bool narrator, bool sub) {
  // The quad's event targets the node's own name, so a touch comes back to the same node as
  // MouseDown.
  json comps = json::array(
      {{{"kind", "ClickedQuad"}, {"clicked", {{{"target", name}, {"method", "MouseDown"}}}}}});
  if (narrator) comps.push_back(voice("c_" + name));
  if (sub) comps.push_back(subtitle("c_" + name));
  comps.push_back({{"kind", "SelectionClickedQuad"},
                   {"pre_audio", {{{"target", "Log"}, {"method", "Pre"}}}},
                   {"clicked", {{{"target", "Log"}, {"method", "Clicked"}}}}});
  return {{"name", name}, {"components", comps}};
}

class ChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerKind<ChoiceLog>();
    // c_NoSubtitle has a clip too, so its silence in the last test does not come from a missing
    // voice file.
    writeStoryContent(s.content, {{"c_Short", 2}, {"c_Long", 8}, {"c_NoSubtitle", 2}});
    ASSERT_TRUE(
        s.load(json::array({{{"name", "Log"}, {"components", {{{"kind", "StoryTestChoiceLog"}}}}},
                            {{"name", "Subtitle"}, {"components", {{{"kind", "TextLabel"}}}}},
                            choiceNode("Short", true, true),
                            choiceNode("Long", true, true),
                            choiceNode("NoVoice", false, true),
                            choiceNode("NoSubtitle", true, false)})))
        << s.logText();
    s.runtime().runFrame();
  }
  std::vector<ChoiceLog::Event>& events() { return s.get<ChoiceLog>("Log").events; }
  // Touches at `at` seconds of app time.
  void touch(const std::string& choice, double at) {
    s.playFromStart(std::to_string(at) + " tap " + choice + "\n");
  }
  StoryStage s;
};

TEST_F(ChoiceTest, ClickedComesAfterTheLongerOfTheVoiceAndFiveSeconds) {
  struct Case {
    const char* choice;
    bool voiceOn;
    double wait;
    std::vector<std::string> heard;
  };
  // The waits are max(5, voice length): 2 s gives 5 and 8 s gives 8. With the voice off the 8 s
  // clip does not count, which leaves 5.
  for (const Case& c : {Case{"Short", true, 5, {"c_Short"}}, Case{"Long", true, 8, {"c_Long"}},
                        Case{"Long", false, 5, {}}}) {
    SCOPED_TRACE(std::string(c.choice) + (c.voiceOn ? " voice on" : " voice off"));
    SGamePackageSave::GetInstance().m_VoiceActive = c.voiceOn;
    events().clear();
    s.runtime().trace().clear();
    // Two cases show the same id, so text left from the one before would pass the label check by
    // itself.
    s.get<TextLabel>("Subtitle").setText("");
    touch(c.choice, s.runtime().clock().unscaledTime() + 0.5);
    // The touch lies 0.5 s ahead, so a wait of 5 runs 5.4 s and stops 0.1 s before clicked is due.
    // The 0.2 s run below crosses that moment.
    s.runtime().runFor(c.wait - 0.1 + 0.5);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].what, "pre_audio");
    EXPECT_EQ(s.clipsStarted(), c.heard);
    // Without a translation table the label shows the id, looked up in lower case.
    std::string id = std::string("c_") + c.choice;
    std::transform(id.begin(), id.end(), id.begin(), ::tolower);
    EXPECT_EQ(s.get<TextLabel>("Subtitle").text(), id);
    s.runtime().runFor(0.2);
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[1].what, "clicked");
    EXPECT_NEAR(events()[1].t - events()[0].t, c.wait, 0.041);
  }
}

TEST_F(ChoiceTest, ASecondTouchDuringTheWaitIsIgnoredAndClickedComesOnce) {
  s.playFromStart("1 tap Long\n3 tap Long\n");
  // Clicked is due at 1 + 8 = 9 s. A wait begun by the second touch would end at 3 + 8 = 11 s, so
  // 12 s would show it.
  s.runtime().runFor(12);
  std::vector<std::string> what;
  for (auto& e : events()) what.push_back(e.what);
  EXPECT_EQ(what, (std::vector<std::string>{"pre_audio", "clicked"}));
  EXPECT_NEAR(events()[1].t, events()[0].t + 8, 0.041);
  EXPECT_EQ(s.clipsStarted(), (std::vector<std::string>{"c_Long"}))
      << "the voice is not started again";
  // Once heard, the choice takes a touch again.
  s.playFromStart(std::to_string(s.runtime().clock().unscaledTime() + 0.5) + " tap Long\n");
  s.runtime().runFor(1);
  // The third event is the new touch's pre_audio; its clicked is still more than 7 s off.
  EXPECT_EQ(events().size(), 3u);
}

TEST_F(ChoiceTest, AChoiceWithoutNarratorOrSubtitleRaisesClickedAtOnceWithoutPreAudio) {
  for (const char* choice : {"NoVoice", "NoSubtitle"}) {
    SCOPED_TRACE(choice);
    events().clear();
    s.runtime().trace().clear();
    double at = s.runtime().clock().unscaledTime() + 0.2;
    touch(choice, at);
    s.runtime().runFor(0.3);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].what, "clicked");
    EXPECT_NEAR(events()[0].t, at, 0.041);
    EXPECT_TRUE(s.clipsStarted().empty());
    // Runs past the five-second wait, so a second clicked raised late would be counted.
    s.runtime().runFor(6);
    EXPECT_EQ(events().size(), 1u);
  }
}

}  // namespace
}  // namespace nuko::test
