// The bedtime mode: its own file beside the settings file, the parental gate
// in front of its settings, and how the evening ends in the demo app played
// headless (after two stories; after ten minutes inside a story).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Bedtime.h"
#include "app/BedtimePanel.h"
#include "app/SSaveLoad.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/RawImageView.h"
#include "platform/ui/TextLabel.h"
#include "services/CheckParental.h"
#include "services/Credit.h"
#include "support/World.h"

namespace nuko::test {
namespace {

using nlohmann::json;

TEST(BedtimeFileTest, ADamagedFileGivesTheDefaultsAndOneLogLine) {
  struct Case {
    const char* what;
    const char* bytes;
  };
  const Case cases[] = {
      {"not JSON", "{\"stories\": 2,"},
      {"not an object", "[2, 0, true]"},
      {"a limit of the wrong type", "{\"stories\": \"two\", \"minutes\": 0, \"readAlong\": true}"},
      {"a limit not offered", "{\"stories\": 7, \"minutes\": 0, \"readAlong\": false}"},
      {"read-along not a boolean", "{\"stories\": 1, \"minutes\": 0, \"readAlong\": 1}"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    world.data.write("Bedtime.json", c.bytes);
    Runtime& rt = world.start(NUKO_CONTENT_DIR);
    Bedtime& bedtime = Bedtime::GetInstance();
    bedtime.settings = {3, 0, false};
    bedtime.load();
    EXPECT_EQ(bedtime.settings, BedtimeSettings{});
    EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
    EXPECT_EQ(rt.log().countContaining("Bedtime file"), 1u);
    // Left alone until the next save.
    EXPECT_EQ(world.data.read("Bedtime.json"), c.bytes);
  }
}

// A folder in the file's place stands for a file no one can read (tests run
// as root, who reads a file of mode 000): it is said at load and kept aside,
// not written over, by the next save.
TEST(BedtimeFileTest, WhatCannotBeReadIsSaidAndKeptAsideByTheNextSave) {
  World world;
  const TempDir& data = world.data;
  std::filesystem::create_directory(data.path() / "Bedtime.json");
  data.write("Bedtime.json/inside", "kept");
  Runtime& rt = world.start(NUKO_CONTENT_DIR);
  Bedtime& bedtime = Bedtime::GetInstance();
  bedtime.load();
  EXPECT_EQ(rt.log().countContaining("Bedtime file"), 1u);
  EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
  bedtime.setChoice(2);
  ASSERT_TRUE(bedtime.save());
  EXPECT_EQ(data.read("Bedtime.json.unread/inside"), "kept");
  EXPECT_EQ(rt.log().countContaining("it is kept as"), 1u);
  EXPECT_EQ(json::parse(data.read("Bedtime.json"))["stories"], 2);
}

TEST(BedtimeFileTest, SavedBesideTheSettingsFileWhoseBytesStayAsTheyAre) {
  World world;
  Runtime& rt = world.start(NUKO_CONTENT_DIR);
  const TempDir& data = world.data;
  const std::string settingsBytes = SSaveLoad::encode();
  data.write("SaveGame.dat", settingsBytes);
  Bedtime& bedtime = Bedtime::GetInstance();
  bedtime.setChoice(5);  // after 20 minutes
  bedtime.settings.readAlong = false;
  ASSERT_TRUE(bedtime.save());
  EXPECT_EQ(json::parse(data.read("Bedtime.json")),
            json::parse(R"({"stories": 0, "minutes": 20, "readAlong": false})"));
  EXPECT_EQ(data.read("SaveGame.dat"), settingsBytes);
  EXPECT_FALSE(data.exists("Bedtime.json.tmp"));
  bedtime.settings = {};
  bedtime.load();
  EXPECT_EQ(bedtime.settings, (BedtimeSettings{0, 20, false}));
  EXPECT_EQ(rt.log().count(LogLevel::Error), 0u);
}

class ParentsTest : public WorldTest {
 protected:
  void SetUp() override {
    start(NUKO_CONTENT_DIR);
    launch(3);
  }
  bool shown(const char* path) { return node(path).activeInHierarchy(); }
  CheckParental& gate() { return get<CheckParental>("Main/Parental"); }
};

TEST_F(ParentsTest, TheGateOpensTheBedtimeSettingsOnARightAnswerOnly) {
  EXPECT_FALSE(shown("Main/Parental"));
  act("tap Main/UI/ParentsButton");
  ASSERT_TRUE(shown("Main/Parental"));
  int wrong = (gate().buttonOKIndex + 1) % 3;
  act("tap Main/Parental/Answer" + std::to_string(wrong));
  EXPECT_FALSE(shown("Main/Parental"));
  EXPECT_FALSE(shown("Main/BedtimeSettings"));

  act("tap Main/UI/ParentsButton");
  act("tap Main/Parental/Answer" + std::to_string(gate().buttonOKIndex));
  EXPECT_FALSE(shown("Main/Parental"));
  ASSERT_TRUE(shown("Main/BedtimeSettings"));
  auto& limit = get<TextLabel>("Main/BedtimeSettings/Limit/Label");
  EXPECT_EQ(limit.text(), "No limit");
  // Each press takes the next limit, and it is on file at once.
  act("tap Main/BedtimeSettings/Limit");
  act("tap Main/BedtimeSettings/Limit");
  EXPECT_EQ(limit.text(), "After 2 stories");
  act("tap Main/BedtimeSettings/ReadAlong");
  EXPECT_EQ(json::parse(data.read("Bedtime.json")),
            json::parse(R"({"stories": 2, "minutes": 0, "readAlong": false})"));
  EXPECT_FALSE(data.exists("SaveGame.dat"));
  act("tap Main/BedtimeSettings/Close");
  EXPECT_FALSE(shown("Main/BedtimeSettings"));
}

TEST_F(ParentsTest, TheBackKeyClosesTheGateAndThePanelOneLayerAtATimeAndNeverEndsTheApp) {
  act("tap Main/UI/ParentsButton");
  ASSERT_TRUE(shown("Main/Parental"));
  act("back");
  EXPECT_FALSE(shown("Main/Parental"));
  EXPECT_FALSE(rt->quitRequested()) << "the gate closed; the app goes on";

  act("tap Main/UI/ParentsButton");
  act("tap Main/Parental/Answer" + std::to_string(gate().buttonOKIndex));
  ASSERT_TRUE(shown("Main/BedtimeSettings"));
  act("back");
  EXPECT_FALSE(shown("Main/BedtimeSettings"));
  EXPECT_FALSE(rt->quitRequested());
  // With nothing over the main screen the back key ends the app, as before.
  act("back");
  EXPECT_TRUE(rt->quitRequested());
}

// The credits are a page of the grown-ups' corner: its settings make way for
// them, the roll scrolls on the app's clock in the language in use (the one
// chosen since they were last read too), and the back key leaves them first.
TEST_F(ParentsTest, TheCreditsRollInTheLanguageInUseAndTheBackKeyLeavesThemFirst) {
  auto openCorner = [&] {
    act("tap Main/UI/ParentsButton");
    act("tap Main/Parental/Answer" + std::to_string(gate().buttonOKIndex));
    ASSERT_TRUE(shown("Main/BedtimeSettings"));
    act("tap Main/BedtimeSettings/CreditsButton");
    ASSERT_TRUE(shown("Main/BedtimeSettings/Credits"));
  };
  auto& roll = get<RawImageView>("Main/BedtimeSettings/Credits/Roll");
  const struct {
    const char* then;  // what the child does on the main screen before
    const char* picture;
  } cases[] = {{"", "pictures/credits_en.png"},
               {"tap Main/UI/LanguageButton", "pictures/credits_pt.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    if (*c.then) act(c.then);
    openCorner();
    for (const char* setting : {"Title", "Limit", "ReadAlong", "CreditsButton", "Close"}) {
      EXPECT_FALSE(shown((std::string("Main/BedtimeSettings/") + setting).c_str())) << setting;
    }
    ASSERT_TRUE(roll.texture());
    EXPECT_EQ(roll.texture()->picture(), c.picture);
    const float from = roll.uvRect().y;
    rt->runFor(2);
    const float speed = get<Credit>("Main/BedtimeSettings/Credits/Roll").speed;
    EXPECT_NEAR(from - roll.uvRect().y, 2 * speed, 0.01f);
    act("back");
    EXPECT_FALSE(shown("Main/BedtimeSettings/Credits"));
    EXPECT_TRUE(shown("Main/BedtimeSettings/Limit"));
    act("back");
    EXPECT_FALSE(shown("Main/BedtimeSettings"));
    EXPECT_FALSE(rt->quitRequested());
  }
  // Their own Close goes back to the settings; the panel closed from the
  // credits opens again on its settings.
  openCorner();
  act("tap Main/BedtimeSettings/Credits/Close");
  EXPECT_TRUE(shown("Main/BedtimeSettings/CreditsButton"));
  EXPECT_FALSE(shown("Main/BedtimeSettings/Credits"));
  act("tap Main/BedtimeSettings/CreditsButton");
  get<BedtimePanel>("Main/BedtimeSettings").Close();
  rt->runFrame();
  act("tap Main/UI/ParentsButton");
  act("tap Main/Parental/Answer" + std::to_string(gate().buttonOKIndex));
  EXPECT_TRUE(shown("Main/BedtimeSettings/Limit"));
  EXPECT_FALSE(shown("Main/BedtimeSettings/Credits"));
}

// `nuko play` with the real content, asserted on its trace.
struct Played {
  int exitCode = -1;
  std::vector<json> trace;
  std::string out;
  std::vector<json> of(const std::string& event) const {
    std::vector<json> r;
    for (const auto& e : trace) {
      if (e["event"] == event) r.push_back(e);
    }
    return r;
  }
};

Played play(const std::string& args, const std::string& input = {}) {
  TempDir dir;
  auto trace = dir.path() / "trace.jsonl";
  std::string extra;
  if (!input.empty()) {
    dir.write("child.input", input);
    extra = " --input " + (dir.path() / "child.input").string();
  }
  std::string cmd = std::string(NUKO_BINARY) + " play --content " + NUKO_CONTENT_DIR +
                    " --data-dir " + dir.path().string() + " --language English --trace " +
                    trace.string() + extra + " " + args + " >" + (dir.path() / "out.txt").string() +
                    " 2>&1";
  int status = std::system(cmd.c_str());
  Played p;
  p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  p.out = dir.read("out.txt");
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) p.trace.push_back(json::parse(line));
  if (p.trace.empty()) ADD_FAILURE() << "nuko play wrote no trace:\n" << p.out;
  // The run limits are for the run: nothing was written for them.
  EXPECT_FALSE(dir.exists("Bedtime.json"));
  return p;
}

bool contentBuilt() {
  return std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) /
                                 "voice/en/bedtime_good_night.wav");
}

// The fade: sound and light together over 30 s, then asleep.
void expectNightFell(const Played& p) {
  auto night = p.of("bedtime");
  std::vector<json> fade;
  for (auto& r : night) {
    if (r["phase"] == "fade") fade.push_back(r);
  }
  ASSERT_GE(fade.size(), 25u);
  double lastDim = -1;
  for (auto& r : fade) {
    double volume = r["volume"], dim = r["dim"];
    EXPECT_NEAR(volume + dim, 1.0, 1e-5);
    EXPECT_GT(dim, lastDim);
    lastDim = dim;
  }
  ASSERT_EQ(night.back()["phase"], "asleep");
  EXPECT_NEAR(night.back()["t"].get<double>() - fade.front()["t"].get<double>(), 30.0, 0.05);
  // The good night line, in the child's language, as the night falls.
  bool goodNight = false;
  for (auto& r : p.of("sound started")) {
    if (r["file"] == "voice/en/bedtime_good_night.wav") {
      goodNight = true;
      EXPECT_NEAR(r["t"].get<double>(), fade.front()["t"].get<double>(), 0.05);
    }
  }
  EXPECT_TRUE(goodNight);
  // Nothing started during the fade is louder than the fade has come to.
  for (auto& r : p.of("sound started")) {
    double t = r["t"], into = t - fade.front()["t"].get<double>();
    if (into > 0.05) {
      EXPECT_LE(r["volume"].get<double>(), std::max(0.0, 1 - into / 30) + 0.01) << r;
    }
  }
  // On the main screen, and no story opened after it.
  double fell = fade.front()["t"];
  for (auto& r : p.of("scene")) {
    if (r["t"].get<double>() > fell) ADD_FAILURE() << "a scene opened after bedtime: " << r;
  }
  auto shown = p.of("scene");
  ASSERT_FALSE(shown.empty()) << "no scene in the trace";
  EXPECT_EQ(shown.back()["index"], 1);
}

TEST(BedtimePlayTest, AfterTwoStoriesTheSecondPlaysToItsEndAndTheNightFalls) {
  if (!contentBuilt()) GTEST_SKIP() << "content not built";
  Played p = play("--bedtime-stories 2");
  ASSERT_EQ(p.exitCode, 0) << p.out;
  std::vector<int> stories;
  for (auto& r : p.of("scene")) {
    int i = r["index"];
    if (i != 0 && i != 1 && i != 5) stories.push_back(i);
  }
  EXPECT_EQ(stories, (std::vector<int>{2, 3}));
  // Both ended as finished stories do: the happy wake-up.
  int happy = 0;
  for (auto& r : p.of("animation")) happy += r["state"] == "WakeUpHappy";
  EXPECT_EQ(happy, 2);
  expectNightFell(p);
}

TEST(BedtimePlayTest, AfterTenMinutesInsideAStoryTheFrameFinishesThenTheStoryEnds) {
  if (!contentBuilt()) GTEST_SKIP() << "content not built";
  // The child opens story 2 and stays on its first frame; just before the
  // ten minutes it goes on to the second, whose narration is then running.
  Played p = play("--bedtime-minutes 10 --max-seconds 900",
                  "1.0 tap Main/Nuko\n"
                  "3.5 tap Main/Dreams/Clouds/Story2\n"
                  "598.5 tap Story/StoryRoot/Strip/F1/Replay\n"
                  "700 back\n");
  ASSERT_EQ(p.exitCode, 0) << p.out;
  double narrationEnd = -1;
  for (auto& r : p.of("sound stopped")) {
    if (r["clip"] == "s2_f1") narrationEnd = r["t"];
  }
  ASSERT_GT(narrationEnd, 600.0) << "the narration was heard over the limit";
  double ends = -1;
  for (auto& r : p.of("bedtime")) {
    if (r["phase"] == "story ends") {
      ends = r["t"];
      EXPECT_EQ(r["frame"], "Story/StoryRoot/Strip/F1");
    }
  }
  EXPECT_GE(ends, narrationEnd);
  EXPECT_LT(ends, narrationEnd + 0.1);
  int happy = 0;
  for (auto& r : p.of("animation")) {
    if (r["state"] == "WakeUpHappy") {
      ++happy;
      EXPECT_GE(r["t"].get<double>(), ends);
    }
  }
  EXPECT_EQ(happy, 1);
  expectNightFell(p);
}

}  // namespace
}  // namespace nuko::test
