#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "script/StoryCompiler.h"
#include "script/StoryScript.h"

namespace nuko {

// One story script read from disk with the translation files beside it
// ("story2.story" and "story2.es.txt", ...), compiled against the content
// folder it belongs to.
struct StoryBuild {
  std::filesystem::path script;
  std::filesystem::path content;
  std::string story;  // the script's name without extension
  std::optional<CompiledStory> compiled;
};

// The content folder of a script: the nearest folder above it holding a
// manifest.json.
std::optional<std::filesystem::path> storyContentFolder(const std::filesystem::path& script);

// Reads and compiles each script, with the translation table of its
// content folder and, for a story new to it, its manifest with the scene
// added; every fault of every one lands in
// `errors`, in the order of the files and their lines. `content`
// overrides the folder found above each script.
std::vector<StoryBuild> compileStoryFiles(const std::vector<std::filesystem::path>& scripts,
                                          const std::optional<std::filesystem::path>& content,
                                          std::vector<ScriptError>& errors);

// Writes what the builds made, each file whole (a temporary, then renamed);
// only files whose bytes change are written. Returns the content names
// written, or nothing with `error` set.
std::optional<std::vector<std::string>> writeStoryBuilds(const std::vector<StoryBuild>& builds,
                                                         std::string& error);

}  // namespace nuko
