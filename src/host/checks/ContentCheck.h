#pragma once

// The checks of `nuko check`: every scene of the manifest built (not
// activated), then the checks that know the app's components look at the
// built trees. Each check is defined in its own file; registerHostCommands()
// names them all.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/ResourceStore.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

class Runtime;

struct CheckFinding {
  enum class Level { Error, Warning };
  Level level;
  std::string where;  // "file: /json/pointer" or "file: node path"
  std::string message;
};

// What the checks went through, for the closing summary.
struct CheckSummary {
  size_t scenes = 0;
  size_t bindings = 0;                  // event listeners in scene files
  size_t cues = 0;                      // animation cues of the scenes' animators
  size_t pictures = 0;                  // sprites shown by the scenes
  std::map<std::string, size_t> texts;  // by language: string ids it translates
  std::map<std::string, size_t> clips;  // by language: narrations it speaks
};

class CheckReport {
 public:
  void error(std::string where, std::string message) {
    findings_.push_back({CheckFinding::Level::Error, std::move(where), std::move(message)});
  }
  void warning(std::string where, std::string message) {
    findings_.push_back({CheckFinding::Level::Warning, std::move(where), std::move(message)});
  }
  const std::vector<CheckFinding>& findings() const { return findings_; }
  size_t errors() const;
  size_t warnings() const;
  CheckSummary& summary() { return summary_; }
  const CheckSummary& summary() const { return summary_; }

 private:
  std::vector<CheckFinding> findings_;
  CheckSummary summary_;
};

// One scene as the checks see it.
struct CheckedScene {
  int buildIndex = -1;
  std::string file;
  bool built = true;  // false: the scene failed to load (reported), no roots
  std::vector<std::unique_ptr<SceneNode>> roots;
};

struct ContentCheck {
  std::string name;
  std::function<void(Runtime& runtime, const std::vector<CheckedScene>& scenes,
                     CheckReport& report)>
      run;
  // A check of the folder's files alone, never of the runtime nor of the
  // scenes it built (set instead of `run`): it runs on a thread of its own
  // while the scenes are built, with a store of its own over the folder; its
  // findings are given in its place.
  std::function<void(ResourceStore& folder, CheckReport& report)> runOnFolder;
};

// Adds a check; they run in the order they were added. A name added again
// replaces the earlier check.
void registerContentCheck(ContentCheck check);
const std::vector<ContentCheck>& contentChecks();
// The checks, by file.
ContentCheck clipIndexCheck();
ContentCheck contentFilesCheck();  // regular files inside, pictures and WAVs that decode
ContentCheck storyScriptsCheck();  // the scripts compile to the scenes, banks and texts held
// cues, pictures, presses, story buttons, texts, voices
std::vector<ContentCheck> appContentChecks();
// Builds every scene of the content folder's manifest and runs every check.
// Every problem of a scene file is reported, not only the first; a missing
// picture or clip (a warning while loading) is an error here.
CheckReport checkContent(Runtime& runtime);
// The summary as lines for the terminal ("checked 3 scenes, ...").
std::vector<std::string> summaryLines(const CheckSummary& summary);

}  // namespace nuko
