// `nuko story build FILE...`: compiles story scripts into their scenes,
// narration banks and the content build's texts (and with --walk plays
// every path of them). `nuko story new TITLE`:
// writes a starter script and its translation files. `nuko story ids
// FILE...`: gives every line of a script that lacks one an id.

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>
#include <tuple>

#include "host/commands/HostCommand.h"
#include "host/walk/StoryWalk.h"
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
  bool walk = false;    // then walk every path of the stories built
};

// Where a story's scene is in the manifest, or nothing.
std::optional<int> manifestIndex(const std::filesystem::path& content, const std::string& story) {
  std::string error;
  std::optional<std::string> bytes = files::read(content / "manifest.json", error);
  if (!bytes) return std::nullopt;
  const nlohmann::json manifest = nlohmann::json::parse(*bytes, nullptr, false);
  if (!manifest.is_object() || !manifest.contains("scenes") || !manifest["scenes"].is_object())
    return std::nullopt;
  for (const auto& [key, value] : manifest["scenes"].items()) {
    if (value == storySceneName(story)) return std::atoi(key.c_str());
  }
  return std::nullopt;
}

// A path's length for a parent: from its first frame to the end of the
// wake-up, in minutes, as the automatic child plays it with the voice on.
double pathMinutes(const WalkResult& r) {
  double first = -1, end = r.appSeconds;
  for (const auto& record : r.timeline) {
    if (first < 0 && record.contains("frame")) first = record.value("t", 0.0);
    if (record.contains("end")) end = record.value("t", end);
  }
  return (end - std::max(first, 0.0)) / 60;
}

// Walks every path of each built story in every language, voice on, and
// prints each path's length; 1 when the walk finds an error.
int walkBuilt(const std::vector<StoryBuild>& builds) {
  int status = 0;
  for (const StoryBuild& b : builds) {
    const std::string folder = b.content.string();
    std::optional<int> index = manifestIndex(b.content, b.story);
    if (!index) {
      std::cerr << fmt::format(
          "nuko story build: {} is in no scene of {}/manifest.json: "
          "nothing to walk\n",
          storySceneName(b.story), folder);
      status = 1;
      continue;
    }
    std::string error;
    std::optional<WalkContent> content = findStoryPaths(folder, error);
    const WalkStory* story = nullptr;
    if (content) {
      for (const WalkStory& s : content->stories) {
        if (s.index == *index) story = &s;
      }
    }
    if (!story) {
      std::cerr << fmt::format("nuko story build: cannot walk scene {}: {}\n", *index, error);
      status = 1;
      continue;
    }
    std::vector<WalkRun> runs;
    for (const StoryPath& path : story->paths) {
      for (const std::string& lang : content->languages) {
        runs.push_back({story, &path, lang, true, &content->english});
      }
    }
    // A shared machine: a few paths at once.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 3u);
    std::vector<WalkResult> results = walkAll(folder, runs, threads, 1, nullptr);
    std::cout << fmt::format("{} (scene {}): {} path(s), minutes in each language, voice on\n",
                             b.story, *index, story->paths.size());
    std::vector<WalkFinding> findings;
    for (const StoryPath& path : story->paths) {
      std::string each;
      double least = 1e9, most = 0;
      for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].path != &path) continue;
        const double m = pathMinutes(results[i]);
        least = std::min(least, m);
        most = std::max(most, m);
        each += fmt::format(" {} {:.1f}", runs[i].language, m);
        for (const WalkFinding& f : results[i].findings) findings.push_back(f);
      }
      std::cout << fmt::format("  {:<40} {:.1f}-{:.1f} min:{}\n", path.name, least, most, each);
    }
    for (const WalkFinding& f : unreachedFrames(runs, results)) findings.push_back(f);
    for (const WalkFinding& f : deadChoices(*content)) {
      if (f.story == *index) findings.push_back(f);
    }
    // One line a kind of fault, with its first case: a story without its
    // voices yet finds the same fault on every frame of every language.
    std::vector<std::pair<const WalkFinding*, int>> kinds;
    for (const WalkFinding& f : findings) {
      if (!f.error) continue;
      auto same = std::find_if(kinds.begin(), kinds.end(),
                               [&](const auto& k) { return k.first->kind == f.kind; });
      if (same == kinds.end()) {
        kinds.emplace_back(&f, 1);
      } else {
        ++same->second;
      }
    }
    for (const auto& [f, count] : kinds) {
      std::cout << fmt::format("  walk: {} x{}, the first: {}, {}, frame {}: {}\n", f->kind, count,
                               f->path, f->language, f->frame, f->detail);
      status = 1;
    }
    if (!kinds.empty()) {
      std::cout << fmt::format("  (nuko walk {} --story {} tells each one)\n", folder, *index);
    }
  }
  return status;
}

int buildStories(const StoryBuildOptions& o) {
  std::vector<std::filesystem::path> scripts(o.files.begin(), o.files.end());
  std::optional<std::filesystem::path> content;
  if (!o.content.empty()) content = o.content;
  std::vector<ScriptError> errors;
  std::vector<StoryBuild> builds = compileStoryFiles(scripts, content, errors);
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
  return o.walk ? walkBuilt(builds) : 0;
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
            build->add_flag("--walk", b->walk,
                            "Then play every path of each story in every language (nuko walk) "
                            "and print its length in minutes");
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
