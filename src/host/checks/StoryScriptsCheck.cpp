// The check of `nuko check` that the stories' scripts (stories/*.story)
// compile, and that what they compile to is what the content holds: a scene
// edited by hand, or a script edited without `nuko story build`, is found.

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "host/checks/ContentCheck.h"
#include "platform/io/Files.h"
#include "script/StoryBuild.h"

namespace nuko {

ContentCheck storyScriptsCheck() {
  ContentCheck check{"story scripts"};
  check.runOnFolder = [](ResourceStore& folder, CheckReport& report) {
    namespace fs = std::filesystem;
    const fs::path& root = folder.root();
    std::vector<fs::path> scripts;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root / "stories", ec)) {
      if (entry.path().extension() == ".story") scripts.push_back(entry.path());
    }
    if (scripts.empty()) return;
    std::sort(scripts.begin(), scripts.end());
    std::vector<ScriptError> errors;
    std::vector<StoryBuild> builds = compileStoryFiles(scripts, root, errors);
    // Content names, as the other findings give them.
    const std::string prefix = (root / "").generic_string();
    auto shown = [&](std::string text) {
      if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
      return text;
    };
    for (const ScriptError& e : errors) {
      report.error(shown(fmt::format("{}:{}:{}", e.place.file, e.place.line, e.place.column)),
                   e.message);
    }
    for (const StoryBuild& b : builds) {
      if (!b.compiled) continue;
      for (const CompiledStory::Output& out : b.compiled->outputs) {
        // Something else in the file's place is the content files
        // check's finding; only a file that is there, or none, is ours.
        const fs::path file = root / out.name;
        std::error_code ec;
        const bool there = fs::exists(fs::symlink_status(file, ec));
        if (there && !fs::is_regular_file(fs::symlink_status(file, ec))) continue;
        std::string error;
        std::optional<std::string> now = there ? files::read(file, error) : std::nullopt;
        if (there && !now) continue;
        if (now && *now == out.text) continue;
        // The translation table holds every story's lines.
        const std::string what = out.name == "resources/languages.json"
                                     ? "stories/*.story"
                                     : shown(b.script.generic_string());
        report.error(out.name,
                     fmt::format("not what {} compiles to: run nuko story build {}", what, what));
      }
    }
  };
  return check;
}

}  // namespace nuko
