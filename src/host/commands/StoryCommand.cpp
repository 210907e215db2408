// `nuko story build FILE...`: compiles story scripts into their scenes,
// narration banks and the content build's texts. `nuko story new TITLE`:
// writes a starter script and its translation files. `nuko story ids
// FILE...`: gives every line of a script that lacks one an id.

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <tuple>

#include "host/commands/HostCommand.h"
#include "platform/io/Files.h"
#include "script/ScriptParser.h"
#include "script/StoryBuild.h"
#include "script/StoryStarter.h"

namespace nuko {
namespace {

struct StoryBuildOptions {
  std::vector<std::string> files;
  std::string content;  // empty: the folder above each script
  bool check = false;   // compile only
};

int buildStories(const StoryBuildOptions& o) {
  std::vector<std::filesystem::path> scripts(o.files.begin(), o.files.end());
  std::optional<std::filesystem::path> content;
  if (!o.content.empty()) content = o.content;
  std::vector<ScriptError> errors;
  std::vector<StoryBuild> builds = compileStoryFiles(scripts, content, errors);
  // In the order of the files and their lines, as an editor lists them.
  std::stable_sort(errors.begin(), errors.end(), [](const ScriptError& a, const ScriptError& b) {
    return std::tie(a.place.file, a.place.line, a.place.column) <
           std::tie(b.place.file, b.place.line, b.place.column);
  });
  for (const ScriptError& e : errors) std::cerr << e.text() << "\n";
  if (!errors.empty()) {
    std::cerr << fmt::format("nuko story build: {} error(s); nothing written\n", errors.size());
    return 1;
  }
  if (o.check) {
    std::cout << fmt::format("nuko story build: {} story(ies) compile\n", builds.size());
    return 0;
  }
  std::string error;
  std::optional<std::vector<std::string>> written = writeStoryBuilds(builds, error);
  if (!written) {
    std::cerr << "nuko story build: " << error << "\n";
    return 1;
  }
  for (const std::string& name : *written) std::cout << "wrote " << name << "\n";
  std::cout << fmt::format("nuko story build: {} story(ies), {} file(s) changed\n", builds.size(),
                           written->size());
  return 0;
}

// Adds the missing ids to each script in place.
int addIds(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& file : files) {
    std::string error;
    std::optional<std::string> text = files::read(file, error);
    if (!text) {
      std::cerr << fmt::format("nuko story ids: {}: {}\n", file, error);
      status = 1;
      continue;
    }
    std::vector<std::string> added;
    const std::string stem = std::filesystem::path(file).stem().string();
    const std::string out = withMissingIds(*text, stem, added);
    if (added.empty()) continue;
    if (!files::write(file, out, error)) {
      std::cerr << fmt::format("nuko story ids: {}: {}\n", file, error);
      status = 1;
      continue;
    }
    std::cout << fmt::format("{}: added {}\n", file, fmt::join(added, ", "));
  }
  return status;
}

struct StoryNewOptions {
  std::string title;
  std::string folder = "content/stories";
  std::string name;  // empty: the next free "storyN"
};

int newStory(const StoryNewOptions& o) {
  std::string error;
  std::optional<std::vector<std::string>> written =
      writeStoryStarter(o.folder, o.title, o.name, error);
  if (!written) {
    std::cerr << "nuko story new: " << error << "\n";
    return 1;
  }
  for (const std::string& file : *written) std::cout << "wrote " << file << "\n";
  std::cout << fmt::format("nuko story new: now `nuko story build {}`\n", written->front());
  return 0;
}

}  // namespace

HostCommand storyCommand() {
  return {"story", "Write stories as scripts: build them into scenes, start a new one",
          [](CLI::App& cmd) {
            cmd.require_subcommand(1);
            auto b = std::make_shared<StoryBuildOptions>();
            CLI::App* build = cmd.add_subcommand(
                "build", "Compile story scripts into scenes, banks and the content build's texts");
            build->add_option("files", b->files, "Story scripts (NAME.story)")->required();
            build->add_option("--content", b->content,
                              "Content folder (default: the one above each script)");
            build->add_flag("--check", b->check, "Report the faults only; write nothing");
            auto idFiles = std::make_shared<std::vector<std::string>>();
            CLI::App* ids = cmd.add_subcommand(
                "ids", "Give each line of a script that has no id one, in the file itself");
            ids->add_option("files", *idFiles, "Story scripts (NAME.story)")->required();
            auto n = std::make_shared<StoryNewOptions>();
            CLI::App* fresh =
                cmd.add_subcommand("new", "Write a starter script and its translation files");
            fresh->add_option("title", n->title, "The story's title")->required();
            fresh->add_option("--folder", n->folder, "Where (default: content/stories)");
            fresh->add_option("--name", n->name, "File name without .story (default: storyN)");
            return [b, n, idFiles, build, fresh, ids] {
              if (build->parsed()) return buildStories(*b);
              if (ids->parsed()) return addIds(*idFiles);
              if (fresh->parsed()) return newStory(*n);
              return 2;
            };
          }};
}

}  // namespace nuko
