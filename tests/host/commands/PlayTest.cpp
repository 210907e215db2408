// The demo app played end to end by `nuko play`'s automatic child, asserted
// on the trace: frames, subtitles in the chosen language, the voices of that
// language (or none with the voice off), the return to the main screen, and
// the settings file after the toggles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/io/Base64.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using nlohmann::json;

// Runs the built program through a shell and judges it by what it leaves behind: exit code, trace,
// settings and printed output. Most tests call play(), which gathers one run into this struct,
// then filter the trace by event name and compare it with subtitles looked up in the content's own
// language table. The tests of the check command and of the monkey build their command lines
// themselves and search the printed output instead. Runs share no data folder, so settings saved
// by one cannot reach the next.
struct Played {
  int exitCode = -1;
  std::vector<json> trace;
  std::string settings;  // decoded settings file, empty if none

  // Keeps the trace's order, which the frame and scene comparisons rely on. Each record must have
  // an "event" key, because operator[] on a const json cannot add a missing one.
  std::vector<json> of(const std::string& event) const {
    std::vector<json> out;
    for (const auto& r : trace) {
      if (r["event"] == event) out.push_back(r);
    }
    return out;
  }
};

// Looks for a single Spanish clip to decide whether the content build has run; without it the
// tests that ask are skipped, not failed.
bool demoVoicesBuilt() {
  return std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) / "voice/es/s2_f0.wav");
}

// Failures here are non-fatal, so a failed run still comes back, perhaps with an empty trace.
// Callers must check sizes before they index into what they get. Everything is read into the
// result before the temporary folder goes out of scope.
Played play(const std::string& args) {
  TempDir dir;
  auto trace = dir.path() / "trace.jsonl";
  std::string cmd = std::string(NUKO_BINARY) + " play --content " + NUKO_CONTENT_DIR +
                    " --data-dir " + dir.path().string() + " --quiet --trace " + trace.string() +
                    " " + args + " >" + (dir.path() / "out.txt").string() + " 2>&1";
  int status = std::system(cmd.c_str());
  Played p;
  // system() gives a wait status, not an exit code: on Linux an exit with 1 arrives as 256 and has
  // to be unpacked. Anything but a normal exit becomes -1.
  p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) p.trace.push_back(json::parse(line));
  if (dir.exists("SaveGame.dat")) {
    std::string error;
    // A file that does not decode leaves the settings empty, the same as no file at all.
    p.settings = base64::decode(dir.read("SaveGame.dat"), error).value_or("");
  }
  if (p.exitCode != 0) ADD_FAILURE() << dir.read("out.txt");
  if (p.trace.empty()) ADD_FAILURE() << "nuko play wrote no trace:\n" << dir.read("out.txt");
  return p;
}

// Parsed once, on first use, and kept for the whole test program, so the reference stays valid
// between lookups.
const json& table() {
  static const json t = [] {
    std::ifstream in(std::filesystem::path(NUKO_CONTENT_DIR) / "resources/languages.json");
    return json::parse(in);
  }();
  return t;
}

// Takes the language's code ("es"), not the name the command line uses ("Spanish"). An unknown
// code or id gives an empty string, not an error.
std::string text(const std::string& code, const std::string& id) {
  for (const auto& lang : table()["Languages"]) {
    if (lang["languageId"] != code) continue;
    for (const auto& e : lang["translations"]) {
      if (e["stringId"] == id) return e["translation"];
    }
  }
  return {};
}

// The whole text must be equal; a subtitle that merely contains it does not count.
bool shows(const Played& p, const std::string& t) {
  for (const auto& r : p.of("text")) {
    if (r.value("text", "") == t) return true;
  }
  return false;
}

std::vector<int> scenes(const Played& p) {
  std::vector<int> out;
  for (const auto& r : p.of("scene")) out.push_back(r["index"]);
  return out;
}

// The name goes to --language and into the test's name; the code picks the translations and the
// voice folder. GoogleTest finds PrintTo by argument lookup and prints the name in its messages.
struct LanguageCase {
  const char* language;
  const char* code;
  friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.language; }
};

class PlayStoryTwo : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(PlayStoryTwo, FromTheMainScreenToItsEndAndBack) {
  if (!demoVoicesBuilt()) GTEST_SKIP() << "run tools/build-content.py first";
  const LanguageCase& c = GetParam();
  Played p = play(std::string("--story 2 --voice on --language ") + c.language);
  std::vector<int> s = scenes(p);
  // Fatal, because the lines below index the first two scenes and call back().
  ASSERT_GE(s.size(), 5u);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[1], 1);
  EXPECT_EQ(s.back(), 1) << "the story returns to the main screen";
  std::vector<int> frames;
  for (const auto& r : p.of("frame")) frames.push_back(r["frame"]);
  // Comparing the whole list also catches a frame that is skipped, repeated or out of order.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  for (const char* id : {"s2_f0", "s2_f3", "s2_f6"}) {
    EXPECT_TRUE(shows(p, text(c.code, id))) << id << " in " << c.code;
  }
  std::set<std::string> voices;
  for (const auto& r : p.of("sound started")) voices.insert(r.value("file", ""));
  EXPECT_TRUE(voices.count(std::string("voice/") + c.code + "/s2_f0.wav"));
  EXPECT_TRUE(voices.count(std::string("voice/") + c.code + "/s2_f6.wav"));
  ASSERT_FALSE(p.of("app end").empty());
}

// The last argument names each case by its language; GoogleTest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Languages, PlayStoryTwo,
                         ::testing::Values(LanguageCase{"Spanish", "es"},
                                           LanguageCase{"Japanese", "ja"},
                                           LanguageCase{"Turkish", "tk"}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST(PlayTest, WithTheVoiceOffNoNarrationIsHeardAndTheSettingIsSaved) {
  if (!demoVoicesBuilt()) GTEST_SKIP() << "run tools/build-content.py first";
  Played p = play("--story 2 --voice off --language Spanish");
  // Other sounds may still start; just the story's clips, such as voice/es/s2_f0.wav, are ruled
  // out.
  for (const auto& r : p.of("sound started")) {
    EXPECT_EQ(r.value("file", "").find("/s2_"), std::string::npos) << r.dump();
  }
  EXPECT_NE(p.settings.find("\"m_VoiceActive\":false"), std::string::npos) << p.settings;
}

TEST(PlayTest, EveryFirstLevelBranchOfTheTwoLevelStory) {
  if (!demoVoicesBuilt()) GTEST_SKIP() << "run tools/build-content.py first";
  std::set<std::string> branches;
  // The seed varies the branch taken. The loop stops as soon as all three have been seen, and 12
  // seeds bound the time it may take.
  for (int seed = 1; seed <= 12 && branches.size() < 3; ++seed) {
    Played p = play("--story 3 --voice on --language English --seed " + std::to_string(seed));
    std::vector<int> s = scenes(p);
    ASSERT_FALSE(s.empty()) << "no scene in the trace of seed " << seed;
    ASSERT_EQ(s.back(), 1);
    for (const char* x : {"a", "b", "c"}) {
      // A branch counts as visited when its opening subtitle was shown, e.g. s3_a_f0 for "a".
      if (shows(p, text("en", std::string("s3_") + x + "_f0"))) branches.insert(x);
    }
  }
  EXPECT_EQ(branches, (std::set<std::string>{"a", "b", "c"}));
}

TEST(PlayTest, ThePirateStoryInTwoOrdersEndsInItsFinalBranch) {
  if (!demoVoicesBuilt()) GTEST_SKIP() << "run tools/build-content.py first";
  std::set<std::vector<std::string>> orders;
  // Tries seeds until two runs differ in order; the set drops an order already seen.
  for (int seed = 1; seed <= 12 && orders.size() < 2; ++seed) {
    Played p = play("--story 4 --voice on --language Japanese --seed " + std::to_string(seed));
    std::vector<std::string> order;
    for (const auto& r : p.of("text")) {
      for (const char* x : {"isle", "monster", "ship"}) {
        std::string first = text("ja", std::string("s4_") + x + "_f0");
        // Notes a part at its first opening subtitle, so showing that text again does not add it
        // twice. A run that shows ship, isle, monster, ship gives ship, isle, monster.
        if (r.value("text", "") == first &&
            std::find(order.begin(), order.end(), x) == order.end()) {
          order.push_back(x);
        }
      }
    }
    EXPECT_EQ(order.size(), 3u);
    EXPECT_TRUE(shows(p, text("ja", "s4_final_f1")));
    orders.insert(order);
  }
  EXPECT_EQ(orders.size(), 2u);
}

TEST(PlayTest, TheDemoContentPassesTheCheckWithNoWarning) {
  if (!demoVoicesBuilt()) GTEST_SKIP() << "pictures and voices are built by tools/build-content.py";
  TempDir dir;
  std::string cmd = std::string(NUKO_BINARY) + " check " + NUKO_CONTENT_DIR + " >" +
                    (dir.path() / "out.txt").string() + " 2>&1";
  int status = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << dir.read("out.txt");
  // The exit code is tested above; the summary line holds the warnings to zero as well.
  EXPECT_NE(dir.read("out.txt").find("0 error(s), 0 warning(s)"), std::string::npos)
      << dir.read("out.txt");
}

TEST(PlayTest, TheCheckReportsAMissingClipAsAnErrorThatPlayingOnlyWarnsOf) {
  if (!demoVoicesBuilt()) GTEST_SKIP() << "pictures and voices are built by tools/build-content.py";
  // Two folders, so that the output file does not land inside the content being checked.
  TempDir content, dir;
  mirrorContent(NUKO_CONTENT_DIR, content.path(), {"voice/en/prompt_next.wav"});
  std::string cmd = std::string(NUKO_BINARY) + " check " + content.path().string() + " >" +
                    (dir.path() / "out.txt").string() + " 2>&1";
  int status = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << dir.read("out.txt");
  EXPECT_NE(dir.read("out.txt").find("voice/en/prompt_next.wav"), std::string::npos)
      << dir.read("out.txt");
  EXPECT_EQ(dir.read("out.txt").find("0 error(s)"), std::string::npos) << dir.read("out.txt");
}

// Does not ask for the built voices, so it runs where the other tests skip.
TEST(PlayTest, TheMonkeyPlaysForItsSecondsAndSaysEveryRuleHeld) {
  TempDir dir;
  std::string cmd = std::string(NUKO_BINARY) + " play --monkey --seed 3 --seconds 300 --content " +
                    NUKO_CONTENT_DIR + " --data-dir " + (dir.path() / "data").string() + " >" +
                    (dir.path() / "out.txt").string() + " 2>&1";
  int status = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << dir.read("out.txt");
  // The point after 300 lets the reported time have any fraction: 300.4 matches, 299.9 does not.
  EXPECT_NE(dir.read("out.txt").find("monkey: seed 3, 300."), std::string::npos)
      << dir.read("out.txt");
  EXPECT_NE(dir.read("out.txt").find("every rule held"), std::string::npos) << dir.read("out.txt");
}

}  // namespace
}  // namespace nuko::test
