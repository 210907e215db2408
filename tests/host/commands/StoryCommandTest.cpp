// `nuko story new`, `nuko story build` and `nuko play` one after the other:
// the starter a new author gets builds and plays to its end, and is walked
// with --walk; a script with
// faults names them all and writes nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/TestContent.h"

namespace nuko::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The demo content with its story 2 left out, for a new story in its place
// (the main screen's first story button opens scene 2).
fs::path contentWithoutStoryTwo(const TempDir& dir) {
  const fs::path content = dir.path() / "content";
  mirrorContent(
      NUKO_CONTENT_DIR, content,
      {"stories", "scenes/story2.json", "data/story2_voices.json", "source/stories/story2.json"});
  return content;
}

TEST(StoryCommand, TheStarterBuildsAndPlaysToItsEnd) {
  TempDir dir;
  const fs::path content = contentWithoutStoryTwo(dir);
  const fs::path stories = content / "stories";
  NukoRun made =
      runNukoSaying("story new \"The Two Paths\" --name story2 --folder " + stories.string());
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_TRUE(fs::exists(stories / "story2.story"));
  EXPECT_TRUE(fs::exists(stories / "story2.ko.txt"));
  NukoRun again =
      runNukoSaying("story new \"The Two Paths\" --name story2 --folder " + stories.string());
  EXPECT_EQ(again.exitCode, 1) << "a new story never writes over one";

  NukoRun built = runNukoSaying("story build " + (stories / "story2.story").string());
  ASSERT_EQ(built.exitCode, 0) << built.output;
  EXPECT_TRUE(fs::exists(content / "scenes/story2.json"));
  EXPECT_TRUE(fs::exists(content / "data/story2_voices.json"));
  const json texts = json::parse(std::ifstream(content / "source/stories/story2.json"));
  EXPECT_EQ(texts["texts"]["story2_title"]["ko"], "The Two Paths");
  EXPECT_EQ(texts["texts"]["story2_f0"]["de"], "Nuko schläft ein und schwebt in einen Traum.");

  const fs::path trace = dir.path() / "trace.jsonl";
  NukoRun played = runNukoSaying("play --content " + content.string() + " --data-dir " +
                                 (dir.path() / "data").string() + " --story 2 --language en " +
                                 "--quiet --trace " + trace.string());
  ASSERT_EQ(played.exitCode, 0) << played.output;
  std::vector<int> frames;
  std::vector<std::string> shown;
  bool ended = false;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const json r = json::parse(line);
    if (r["event"] == "frame") frames.push_back(r["frame"]);
    if (r["event"] == "text") shown.push_back(r.value("text", ""));
    ended |= r["event"] == "app end";
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Nuko falls asleep and floats up into a dream."),
            shown.end());
  EXPECT_TRUE(ended);

  // Walked when built: every path in every language, with its length; the
  // starter's voices are not made yet (the content build makes them), and
  // the walk says so once for all its frames.
  NukoRun walked = runNukoSaying("story build --walk " + (stories / "story2.story").string());
  EXPECT_EQ(walked.exitCode, 1) << walked.output;
  EXPECT_NE(walked.output.find("story2 (scene 2): 2 path(s), minutes in each language, voice on"),
            std::string::npos)
      << walked.output;
  for (const char* path : {"\n  Choice_A ", "\n  Choice_B "}) {
    EXPECT_NE(walked.output.find(path), std::string::npos) << walked.output;
  }
  EXPECT_NE(walked.output.find(" min: es "), std::string::npos) << walked.output;
  EXPECT_NE(walked.output.find("walk: silent frame x66, the first: Choice_A, es, frame 0"),
            std::string::npos)
      << walked.output;
}

TEST(StoryCommand, ANewStoryGetsTheFirstFreeSceneOfTheManifest) {
  TempDir dir;
  const fs::path content = contentWithoutStoryTwo(dir);
  const fs::path stories = content / "stories";
  // The first index from 2 on that the demo's manifest leaves free.
  const json before = json::parse(std::ifstream(content / "manifest.json"));
  int firstFree = 2;
  while (before["scenes"].contains(std::to_string(firstFree))) ++firstFree;
  ASSERT_EQ(runNukoSaying("story new Night --name night --folder " + stories.string()).exitCode, 0);
  NukoRun built = runNukoSaying("story build " + (stories / "night.story").string());
  ASSERT_EQ(built.exitCode, 0) << built.output;
  EXPECT_NE(built.output.find("wrote manifest.json"), std::string::npos) << built.output;
  const json manifest = json::parse(std::ifstream(content / "manifest.json"));
  EXPECT_EQ(manifest["scenes"][std::to_string(firstFree)], "scenes/night.json") << manifest.dump();
  EXPECT_EQ(manifest["scenes"]["2"], "scenes/story2.json") << "kept, though its file is gone";
  NukoRun again = runNukoSaying("story build " + (stories / "night.story").string());
  EXPECT_NE(again.output.find("0 file(s) changed"), std::string::npos) << again.output;
}

TEST(StoryCommand, AScriptWithFaultsNamesThemAllAndWritesNothing) {
  TempDir dir;
  const fs::path content = contentWithoutStoryTwo(dir);
  const fs::path stories = content / "stories";
  ASSERT_EQ(runNukoSaying("story new Night --name story2 --folder " + stories.string()).exitCode,
            0);
  // A choice loses its branch, a line its translation into Korean.
  std::ifstream in(stories / "story2.story");
  std::string script(std::istreambuf_iterator<char>(in), {});
  const std::string branch =
      "    Flowers nod sleepily along the path. Good night, Nuko! #story2_a_f0\n"
      "      picture: pictures/s3_a_f0\n";
  ASSERT_NE(script.find(branch), std::string::npos);
  script.erase(script.find(branch), branch.size());
  dir.write("content/stories/story2.story", script);
  dir.write("content/stories/story2.ko.txt", "story2_title: Night\n");

  NukoRun built = runNukoSaying("story build " + (stories / "story2.story").string());
  EXPECT_EQ(built.exitCode, 1);
  EXPECT_NE(built.output.find("story2.story:9:22: choice with no branch"), std::string::npos)
      << built.output;
  EXPECT_NE(built.output.find("line not translated into ko"), std::string::npos) << built.output;
  EXPECT_NE(built.output.find("unknown id #story2_a_f0"), std::string::npos) << built.output;
  EXPECT_NE(built.output.find("nothing written"), std::string::npos) << built.output;
  EXPECT_FALSE(fs::exists(content / "scenes/story2.json"));
}

}  // namespace
}  // namespace nuko::test
