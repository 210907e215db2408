#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nuko {

// The starter of a new story: a script with a title, a frame, a decision of
// two choices and their branches, and its ten translation files, all
// filled in (the pictures are the demo's, named in `picture:` lines for the
// author to replace). It builds and plays as it is.
struct StoryStarter {
  std::string script;
  // By language code, each file's text.
  std::vector<std::pair<std::string, std::string>> translations;
};

StoryStarter storyStarter(const std::string& name, const std::string& title);

// Writes the starter into `folder` as NAME.story and NAME.<code>.txt (NAME:
// `name`, or the first free "storyN"), never over a file that exists.
// Returns the files written, the script first, or nothing with `error` set.
std::optional<std::vector<std::string>> writeStoryStarter(const std::filesystem::path& folder,
                                                          const std::string& title,
                                                          const std::string& name,
                                                          std::string& error);

}  // namespace nuko
