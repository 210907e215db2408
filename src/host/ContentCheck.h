#pragma once

// The checks of `nuko check`: every scene of the manifest built (not
// activated), then the checks that know the app's components look at the
// built trees. Checks register themselves from their own files.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/SceneNode.h"

namespace nuko {

class Runtime;

struct CheckFinding {
  enum class Level { Error, Warning };
  Level level;
  std::string where;  // "file: /json/pointer" or "file: node path"
  std::string message;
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

 private:
  std::vector<CheckFinding> findings_;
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
};

bool registerContentCheck(ContentCheck check);
// Builds every scene of the content folder's manifest and runs every check.
CheckReport checkContent(Runtime& runtime);

}  // namespace nuko
