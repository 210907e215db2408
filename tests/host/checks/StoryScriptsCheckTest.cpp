// `nuko check` holds the stories' scenes to their scripts: a script edited
// without a build, or one with faults, is an error naming the file.

#include <gtest/gtest.h>

#include "host/checks/ContentCheck.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

// Keeps the findings placed in a script, and those that say a file is not what a script compiles
// to. Other findings of the demo are dropped, so they cannot upset the exact lists compared below.
// The rfind from position 0 is a test for a prefix.
std::vector<std::string> storyFindings(const TempDir& content) {
  Runtime rt{{content.path()}};
  CheckReport report = checkContent(rt);
  std::vector<std::string> out;
  for (const CheckFinding& f : report.findings()) {
    if (f.where.rfind("stories/", 0) == 0 || f.message.find("compiles to") != std::string::npos)
      out.push_back(f.where + ": " + f.message);
  }
  return out;
}

TEST(StoryScriptsCheck, AScriptEditedWithoutABuildOrWithAFaultIsAnError) {
  TempDir content;
  // The scripts are left out of the mirror and copied as files of their own, because this test
  // writes over them and must not reach the demo's.
  mirrorContent(NUKO_CONTENT_DIR, content.path(), {"stories"});
  std::filesystem::copy(std::filesystem::path(NUKO_CONTENT_DIR) / "stories",
                        content.path() / "stories");
  EXPECT_EQ(storyFindings(content), std::vector<std::string>{});

  std::string script = content.read("stories/story2.story");
  const std::string line = "It rocks gently, like a cradle.";
  // Without this stop, a reworded demo script would make replace() throw on npos.
  ASSERT_NE(script.find(line), std::string::npos);
  script.replace(script.find(line), line.size(), "It rocks softly, like a cradle.");
  content.write("stories/story2.story", script);
  // One changed sentence puts three built files out of date: the scene, the story source and the
  // language table.
  EXPECT_EQ(storyFindings(content),
            (std::vector<std::string>{
                "scenes/story2.json: not what stories/story2.story compiles to: run nuko story "
                "build stories/story2.story",
                "source/stories/story2.json: not what stories/story2.story compiles to: run nuko "
                "story build stories/story2.story",
                "resources/languages.json: not what stories/*.story compiles to: run nuko story "
                "build stories/*.story"}));

  // Story 2 is put back first, so what remains comes from story 3 alone.
  std::filesystem::copy_file(std::filesystem::path(NUKO_CONTENT_DIR) / "stories/story2.story",
                             content.path() / "stories/story2.story",
                             std::filesystem::copy_options::overwrite_existing);
  // Columns count from 1: the title text "x" is at 1:8, and "Oops" after two spaces is at 2:3. A
  // script with faults gives only these, with no "compiles to" finding.
  content.write("stories/story3.story", "title: x #s3_title\n  Oops #s3_f0\n");
  EXPECT_EQ(storyFindings(content),
            (std::vector<std::string>{
                "stories/story3.story:1:8: the story has no frame",
                "stories/story3.story:2:3: indented deeper than the line above allows"}));
}

}  // namespace
}  // namespace nuko::test
