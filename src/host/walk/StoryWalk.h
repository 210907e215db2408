#pragma once

// `nuko walk`: every path of every story of a content folder, in every
// language, with the voice on and off, each played in a runtime of its own
// by the automatic child, with its timeline and what is wrong with it.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/device/DeviceLanguage.h"
#include "platform/scene/ResourceStore.h"

namespace nuko {

// One path through a story: the choices taken, in order, by node path.
struct StoryPath {
  std::string name;  // choice node names joined by " > "; "straight" without choices
  std::vector<std::string> choices;
};

struct WalkStory {
  int index = 0;     // build index
  std::string name;  // scene name
  std::vector<StoryPath> paths;
  std::set<std::string> frames;  // node paths of every frame of the scene
  // Frame numbers that a returning branch controller jumps back to.
  std::set<int> returnFrames;
  // Choices whose `clicked` opens no branch where the others of their frame
  // do: found once, by reading the scene, and left out of the paths.
  std::vector<std::string> deadChoices;
  // The frames only a dead choice would have led to: its finding covers them.
  std::set<std::string> behindDeadChoices;
};

struct WalkContent {
  std::vector<WalkStory> stories;
  std::vector<std::string> languages;          // codes, in the translation table's order
  std::map<std::string, std::string> english;  // English text by string id
};

// Reads the stories of the manifest and their decisions from the scenes:
// the choices of each decision frame, the branches their events open, and
// whether a controller returns to the decision frame. Empty on failure, with
// `error` set.
std::optional<WalkContent> findStoryPaths(const std::string& contentDir, std::string& error);

// The device language whose translation table code is `code` ("en", "fr").
DeviceLanguage deviceLanguageFor(const std::string& code);

struct WalkFinding {
  std::string kind;  // "empty subtitle", "untranslated", "silent frame", ...
  bool error = true;
  int story = 0;
  std::string path;
  std::string language;
  std::string voice;
  int frame = -1;
  std::string node;
  std::string detail;
  nlohmann::ordered_json toJson() const;
};

struct WalkRun {
  const WalkStory* story = nullptr;
  const StoryPath* path = nullptr;
  std::string language;
  bool voice = true;
  const std::map<std::string, std::string>* english = nullptr;
};

struct WalkResult {
  int frames = 0;
  double appSeconds = 0;
  bool ended = false;
  std::set<std::string> framesReached;
  std::vector<WalkFinding> findings;
  std::vector<nlohmann::ordered_json> timeline;
};

// Plays one run from launch to the app's end. Safe to call from several
// threads at once: each call has its own runtime. Runs given one `share`
// look up and read each content file once between them.
WalkResult walkOne(const std::string& contentDir, const WalkRun& run, uint64_t seed,
                   std::shared_ptr<ContentShare> share = nullptr);

// Plays every run on `threads` threads (at least one); the results come in
// the order of `runs`, whatever the number of threads. `done` is called
// after each run (from the calling thread's point of view, under a lock).
std::vector<WalkResult> walkAll(const std::string& contentDir, const std::vector<WalkRun>& runs,
                                unsigned threads, uint64_t seed,
                                const std::function<void(size_t done, size_t total)>& progress);

// The choices that lead nowhere, one finding each.
std::vector<WalkFinding> deadChoices(const WalkContent& content);

// The frames of each story that no run reached, as findings.
std::vector<WalkFinding> unreachedFrames(const std::vector<WalkRun>& runs,
                                         const std::vector<WalkResult>& results);

}  // namespace nuko
