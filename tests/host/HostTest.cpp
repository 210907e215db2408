/*
 * Runs the built program as a separate process and judges it from outside, by its exit code, its
 * trace file or its printed text. Runs that get as far as playing use a temporary data folder, so
 * they neither read nor change a user's settings, and last one second.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/TestContent.h"

namespace nuko::test {
namespace {

// The arguments pass through the shell, so a value with spaces needs its own quotes. The output is
// thrown away, and a process that did not exit normally, for example one ended by a signal, gives
// -1.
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
  // The first record must already be the launch scene, so one line of the trace is enough.
  ASSERT_TRUE(std::getline(in, first));
  auto record = nlohmann::json::parse(first);
  EXPECT_EQ(record["event"], "scene");
  EXPECT_EQ(record["index"], 0);
}

TEST(HostTest, ComponentsListsKindsAndRefusesAnUnknownOne) {
  EXPECT_EQ(runNuko("components --json"), 0);
  EXPECT_NE(runNuko("components NoSuchKind"), 0);
}

TEST(HostTest, AnInputScriptDrivesTheRun) {
  TempDir dir;
  // A line holds a time in seconds and then an action. Half a second falls inside the one-second
  // run, so the action has time to reach the trace.
  dir.write("taps.input", "0.5 back\n");
  auto trace = (dir.path() / "trace.jsonl").string();
  ASSERT_EQ(
      runNuko("run --content " + std::string(NUKO_CONTENT_DIR) + " --data-dir " +
              dir.path().string() + " --seconds 1 --quiet --language \"Chinese Simplified\" " +
              "--input " + (dir.path() / "taps.input").string() + " --trace " + trace),
      0);
  EXPECT_NE(dir.read("trace.jsonl").find("\"event\":\"back\""), std::string::npos);

  // The first line is good and the second has a word in place of its time: one bad line refuses
  // the whole script. The exit code must be exactly 2, not just a failure.
  dir.write("bad.input", "0.5 back\nsoon tap X\n");
  EXPECT_EQ(runNuko("run --content " + std::string(NUKO_CONTENT_DIR) + " --data-dir " +
                    dir.path().string() + " --input " + (dir.path() / "bad.input").string()),
            2);
}

TEST(HostTest, ADataFolderThatCannotBeMadeStartsOnTheDefaultsWithOneError) {
  TempDir dir;
  dir.write("plain-file", "x");  // a folder cannot be made inside a file, even as root
  auto out = (dir.path() / "out.txt").string();
  // Built by hand because runNuko discards the output, and here the messages matter. Standard
  // output is redirected first, so that errors follow it into the same file.
  std::string cmd = std::string(NUKO_BINARY) + " run --content " + NUKO_CONTENT_DIR +
                    " --data-dir " + (dir.path() / "plain-file/data").string() + " --seconds 1 >" +
                    out + " 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string text = dir.read("out.txt");
  size_t first = text.find("cannot be created");
  ASSERT_NE(first, std::string::npos) << text;
  // Searching on from just past the first match shows that the error is printed once.
  EXPECT_EQ(text.find("cannot be created", first + 1), std::string::npos) << text;
  EXPECT_NE(text.find("using the default settings"), std::string::npos) << text;
}

// One wrong value for each option, then an unknown command. Any nonzero result passes, so the
// exact codes are left open here.
TEST(HostTest, WrongOptionsAreRefusedClearly) {
  EXPECT_NE(runNuko("run --screen 10by20"), 0);
  EXPECT_NE(runNuko("run --language Klingon"), 0);
  EXPECT_NE(runNuko("run --platform ios"), 0);
  EXPECT_NE(runNuko("run --input /no/such/script"), 0);
  EXPECT_NE(runNuko("run --content /no/such/folder"), 0);
  EXPECT_NE(runNuko("fly"), 0);
}

}  // namespace
}  // namespace nuko::test
