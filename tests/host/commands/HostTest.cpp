/*
 * Runs the built nuko program through the shell and judges it from outside, by its exit code, its
 * printed text and the files it leaves. runNuko() throws the output away and returns the code,
 * while runNukoSaying() gives both. Tests of what happens during a run ask for a trace, one JSON
 * record per line, and read it once the program has ended. The temporary data folders keep the
 * settings of one test from reaching another.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/TestContent.h"

namespace nuko::test {
namespace {

// The arguments pass through the shell, so a word with a space needs its own quotes, as "Chinese
// Simplified" has below. A status that is not a normal exit gives -1, which no exit code can
// equal.
int runNuko(const std::string& args) {
  std::string cmd = std::string(NUKO_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostTest, RunsTheLaunchSceneAndWritesATrace) {
  TempDir dir;
  auto trace = (dir.path() / "trace.jsonl").string();
  ASSERT_EQ(runNuko("run --content " + std::string(NUKO_CONTENT_DIR) + " --data-dir " +
                    dir.path().string() + " --seconds 1 --quiet --trace " + trace),
            0);
  std::ifstream in(trace);
  std::string first;
  // The launch scene must be the very first record, so only one line is read.
  ASSERT_TRUE(std::getline(in, first));
  auto record = nlohmann::json::parse(first);
  EXPECT_EQ(record["event"], "scene");
  EXPECT_EQ(record["index"], 0);
}

// Only the exit codes matter here: listing all kinds succeeds, and asking for an unknown one must
// fail.
TEST(HostTest, ComponentsListsKindsAndRefusesAnUnknownOne) {
  EXPECT_EQ(runNuko("components --json"), 0);
  EXPECT_NE(runNuko("components NoSuchKind"), 0);
}

// A list of records has to be printed with the names and types of the record's fields, not just as
// a list.
TEST(HostTest, ComponentsShowsTheFieldsOfRecordsInsideDataAssets) {
  auto [code, said] = runNukoSaying("components SoundsData");
  EXPECT_EQ(code, 0);
  EXPECT_NE(said.find("list of record {name: string, audio: asset} sounds"), std::string::npos)
      << said;
}

// The script presses back at 0.5 s, inside the one second of the run, so the trace must hold the
// event.
TEST(HostTest, AnInputScriptDrivesTheRun) {
  TempDir dir;
  dir.write("taps.input", "0.5 back\n");
  auto trace = (dir.path() / "trace.jsonl").string();
  ASSERT_EQ(
      runNuko("run --content " + std::string(NUKO_CONTENT_DIR) + " --data-dir " +
              dir.path().string() + " --seconds 1 --quiet --language \"Chinese Simplified\" " +
              "--input " + (dir.path() / "taps.input").string() + " --trace " + trace),
      0);
  EXPECT_NE(dir.read("trace.jsonl").find("\"event\":\"back\""), std::string::npos);

  // The first line is good and the second is not, and the program must refuse the script with exit
  // code 2. No --seconds is given, as the run should never start.
  dir.write("bad.input", "0.5 back\nsoon tap X\n");
  EXPECT_EQ(runNuko("run --content " + std::string(NUKO_CONTENT_DIR) + " --data-dir " +
                    dir.path().string() + " --input " + (dir.path() / "bad.input").string()),
            2);
}

TEST(HostTest, ADataFolderThatCannotBeMadeStartsOnTheDefaultsWithOneError) {
  TempDir dir;
  dir.write("plain-file", "x");  // a folder cannot be made inside a file, even as root
  auto out = (dir.path() / "out.txt").string();
  // The command is put together here because runNuko() drops the output that this test reads. The
  // output goes beside the plain file, not into the data folder, which cannot exist.
  std::string cmd = std::string(NUKO_BINARY) + " run --content " + NUKO_CONTENT_DIR +
                    " --data-dir " + (dir.path() / "plain-file/data").string() + " --seconds 1 >" +
                    out + " 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string text = dir.read("out.txt");
  size_t first = text.find("cannot be created");
  ASSERT_NE(first, std::string::npos) << text;
  // Searching again from just past the first match shows that the message was printed once only.
  EXPECT_EQ(text.find("cannot be created", first + 1), std::string::npos) << text;
  EXPECT_NE(text.find("using the default settings"), std::string::npos) << text;
}

// Plays the taps.txt that lies next to the content folder, then compares the scenes opened and the
// nodes clicked with the full expected lists, in order.
TEST(HostTest, TheShippedInputScriptPlaysTheDemoAsTheReadmeSays) {
  TempDir dir;
  auto trace = (dir.path() / "trace.jsonl").string();
  std::string root = std::string(NUKO_CONTENT_DIR) + "/..";
  ASSERT_EQ(runNuko("run --content " + std::string(NUKO_CONTENT_DIR) + " --data-dir " +
                    dir.path().string() + " --seconds 30 --quiet --input " + root +
                    "/taps.txt --trace " + trace),
            0);
  std::vector<int> scenes;
  std::vector<std::string> clicked;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto r = nlohmann::json::parse(line);
    if (r["event"] == "scene") scenes.push_back(r["index"]);
    if (r["event"] == "click") clicked.push_back(r["node"]);
  }
  // The story picked, then back to the main screen through the question.
  EXPECT_EQ(scenes, (std::vector<int>{0, 1, 5, 2, 1}));
  EXPECT_EQ(clicked, (std::vector<std::string>{"Main/Nuko", "Main/Dreams/Clouds/Story2",
                                               "Story/Popup/Yes"}));
}

// Each command has one bad option or subcommand and must end with a failure code. The wording of
// some of these refusals is tested below.
TEST(HostTest, WrongOptionsAreRefusedClearly) {
  EXPECT_NE(runNuko("run --screen 10by20"), 0);
  EXPECT_NE(runNuko("run --language Klingon"), 0);
  EXPECT_NE(runNuko("run --platform ios"), 0);
  EXPECT_NE(runNuko("run --input /no/such/script"), 0);
  EXPECT_NE(runNuko("run --content /no/such/folder"), 0);
  EXPECT_NE(runNuko("fly"), 0);
}

TEST(HostTest, BadWordsGetAMessageSayingWhatIsAccepted) {
  // The real content folder is added so that the bad word is the only thing wrong with the
  // command.
  const std::string content = " --content " + std::string(NUKO_CONTENT_DIR);
  struct Case {
    std::string args;
    const char* says;
  };
  const Case cases[] = {
      {"fly", "the subcommands are check, components, curves, open, play, run, shots, story, walk"},
      {"run --language Klingon" + content, "ChineseSimplified, ChineseTraditional, Czech"},
      {"play --story 9 --max-seconds 1" + content, "the manifest has no scene 9"},
      {"play --story abc" + content, "expected a whole number"},
  };
  for (const Case& c : cases) {
    auto [code, said] = runNukoSaying(c.args);
    EXPECT_NE(code, 0) << c.args;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.args << "\n" << said;
  }
}

// The trace of a short run shows which language was really chosen: the folder of the first voice
// file played. Several spellings may lead to one folder, such as "tr", "tk" and "Turkish" to tk.
TEST(HostTest, LanguagesAreTakenByNameOrByTheCodesPeopleType) {
  struct Case {
    const char* typed;
    const char* voice;  // the folder the welcome is heard from
  };
  const Case cases[] = {{"es", "es"},      {"pt", "pt"},      {"ja", "ja"},
                        {"tr", "tk"},      {"zh", "zh"},      {"zh_CN", "zh"},
                        {"tk", "tk"},      {"pt-BR", "pt"},   {"ko", "ko"},
                        {"Turkish", "tk"}, {"Spanish", "es"}, {"ChineseSimplified", "zh"}};
  for (const Case& c : cases) {
    TempDir dir;
    auto trace = (dir.path() / "trace.jsonl").string();
    ASSERT_EQ(runNuko("run --content " + std::string(NUKO_CONTENT_DIR) + " --data-dir " +
                      dir.path().string() + " --seconds 0.5 --quiet --language " + c.typed +
                      " --trace " + trace),
              0)
        << c.typed;
    std::string heard;
    std::ifstream in(trace);
    // Reading stops at the first voice file. Records without a "file" field read as empty text,
    // and other sounds do not start with "voice/".
    for (std::string line; std::getline(in, line) && heard.empty();) {
      auto r = nlohmann::json::parse(line);
      if (r["event"] == "sound started" && r.value("file", "").starts_with("voice/")) {
        heard = r["file"];
      }
    }
    // If no voice was played, heard is still empty and the check fails.
    EXPECT_TRUE(heard.starts_with(std::string("voice/") + c.voice + "/"))
        << c.typed << ": " << heard;
  }
}

// Both variables point to an empty folder, so settings saved in the user's usual place would show
// up there as "nuko". The help text must also say that the data folder is temporary.
TEST(HostTest, PlayWithoutADataFolderLeavesTheUsersSettingsAlone) {
  TempDir home;
  auto [code, said] = runNukoSaying(
      "play --content " + std::string(NUKO_CONTENT_DIR) + " --story 2 --voice off --quiet",
      "XDG_DATA_HOME=" + home.path().string() + " HOME=" + home.path().string());
  EXPECT_EQ(code, 0) << said;
  EXPECT_FALSE(std::filesystem::exists(home.path() / "nuko")) << said;
  auto [helpCode, help] = runNukoSaying("play --help");
  EXPECT_NE(help.find("temporary"), std::string::npos) << help;
}

TEST(HostTest, CheckOfTheDemoIsCleanAndSaysWhatItChecked) {
  auto [code, said] = runNukoSaying("check " + std::string(NUKO_CONTENT_DIR));
  EXPECT_EQ(code, 0) << said;
  // The fixed words are looked for without the numbers between them, so adding scenes or texts to
  // the demo does not break the test. Only the error count is fixed, at 0.
  for (const char* part : {"nuko check: checked ", " scene(s), ", " binding(s), ", " cue(s), ",
                           " picture(s)", "nuko check: texts per language: ",
                           "nuko check: clips per language: ", "nuko check: 0 error(s)"}) {
    EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
  }
}

TEST(HostTest, CurvesSaysWhereItDrewThePicture) {
  TempDir dir;
  std::string file = (dir.path() / "curves.png").string();
  // Font configuration keeps caches for the life of the process, which the
  // leak checker of the sanitizer build would count against the command.
  auto [code, said] = runNukoSaying("curves --png " + file, "ASAN_OPTIONS=detect_leaks=0");
  EXPECT_EQ(code, 0) << said;
  EXPECT_TRUE(std::filesystem::exists(file));
  // The picture must exist, and the printed text must name its path as it was given.
  EXPECT_NE(said.find(file), std::string::npos) << said;
}

}  // namespace
}  // namespace nuko::test
