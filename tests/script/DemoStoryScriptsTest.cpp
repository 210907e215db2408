// The demo's stories are scripts (content/stories/); what they compile to is
// what the content holds: their scenes, narration banks and texts. A change
// to a scene by hand, or to a script without `nuko story build`, fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "script/StoryBuild.h"

namespace nuko::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first line where two texts part, for a message a person can act on.
std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ea = !std::getline(a, la), eb = !std::getline(b, lb);
    if (ea && eb) return "same lines";
    if (ea != eb || la != lb) {
      return "line " + std::to_string(line) + ": the content has \"" + la +
             "\", the script compiles to \"" + lb + "\"";
    }
  }
}

TEST(DemoStoryScripts, CompileToTheCommittedContent) {
  const fs::path content = NUKO_CONTENT_DIR;
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(content / "stories")) {
    if (entry.path().extension() == ".story") scripts.push_back(entry.path());
  }
  std::sort(scripts.begin(), scripts.end());
  ASSERT_GE(scripts.size(), 3u);
  std::vector<ScriptError> errors;
  std::vector<StoryBuild> builds = compileStoryFiles(scripts, content, errors);
  for (const ScriptError& e : errors) ADD_FAILURE() << e.text();
  for (const StoryBuild& b : builds) {
    ASSERT_TRUE(b.compiled) << b.script;
    ASSERT_GE(b.compiled->outputs.size(), 3u);
    for (const CompiledStory::Output& out : b.compiled->outputs) {
      const std::string committed = readFile(content / out.name);
      EXPECT_TRUE(committed == out.text)
          << out.name << " is not what " << b.script.filename().string()
          << " compiles to (run nuko story build): " << firstDifference(committed, out.text);
    }
  }
}

}  // namespace
}  // namespace nuko::test
