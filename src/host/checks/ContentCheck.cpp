#include "host/checks/ContentCheck.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <exception>
#include <thread>

#include "platform/scene/Runtime.h"
#include "platform/scene/SceneLoader.h"

namespace nuko {

namespace {
std::vector<ContentCheck>& checks() {
  static std::vector<ContentCheck> all;
  return all;
}

// "file: /pointer: message" split back into where and what.
void reportLoadError(CheckReport& report, const std::string& error) {
  size_t second = error.find(": ", error.find(": ") + 2);
  if (second == std::string::npos) {
    report.error(error, "cannot be loaded");
  } else {
    report.error(error.substr(0, second), error.substr(second + 2));
  }
}
}  // namespace

size_t CheckReport::errors() const {
  return static_cast<size_t>(std::count_if(findings_.begin(), findings_.end(), [](const auto& f) {
    return f.level == CheckFinding::Level::Error;
  }));
}

size_t CheckReport::warnings() const {
  return findings_.size() - errors();
}

void registerContentCheck(ContentCheck check) {
  auto& all = checks();
  auto same = std::find_if(all.begin(), all.end(),
                           [&](const ContentCheck& c) { return c.name == check.name; });
  if (same != all.end()) {
    *same = std::move(check);
  } else {
    all.push_back(std::move(check));
  }
}

const std::vector<ContentCheck>& contentChecks() {
  return checks();
}

namespace {

// Adds the findings and the summary of `part` to `report`.
void addTo(CheckReport& report, const CheckReport& part) {
  for (const CheckFinding& f : part.findings()) {
    if (f.level == CheckFinding::Level::Error) {
      report.error(f.where, f.message);
    } else {
      report.warning(f.where, f.message);
    }
  }
  const CheckSummary& own = part.summary();
  CheckSummary& all = report.summary();
  all.scenes += own.scenes;
  all.bindings += own.bindings;
  all.cues += own.cues;
  all.pictures += own.pictures;
  for (const auto& [code, n] : own.texts) all.texts[code] += n;
  for (const auto& [code, n] : own.clips) all.clips[code] += n;
}

// A check of the folder's files alone on a thread of its own, with a store
// of its own over the folder, its findings kept apart until they are given
// in the check's place.
class FolderCheckThread {
 public:
  FolderCheckThread(const ContentCheck& check, const std::filesystem::path& folder)
      : store_(folder), thread_([this, &check] {
          try {
            check.runOnFolder(store_, report_);
          } catch (const std::exception& e) {
            report_.error(store_.root().string(),
                          fmt::format("cannot be checked ({}): {}", check.name, e.what()));
          }
        }) {}
  ~FolderCheckThread() {
    if (thread_.joinable()) thread_.join();
  }
  FolderCheckThread(const FolderCheckThread&) = delete;
  FolderCheckThread& operator=(const FolderCheckThread&) = delete;

  // Waits for the check and gives what it found.
  const CheckReport& report() {
    thread_.join();
    return report_;
  }

 private:
  ResourceStore store_;
  CheckReport report_;
  std::thread thread_;  // last: it starts once the store and the report are made
};

}  // namespace

CheckReport checkContent(Runtime& runtime) {
  CheckReport report;
  // The checks of files alone go ahead while the scenes are built, each on
  // a thread of its own.
  const std::filesystem::path& folder = runtime.resources().root();
  std::vector<std::unique_ptr<FolderCheckThread>> folderChecks;
  for (const ContentCheck& c : checks()) {
    if (c.runOnFolder) folderChecks.push_back(std::make_unique<FolderCheckThread>(c, folder));
  }
  std::string error;
  auto manifest = runtime.resources().readJson("manifest.json", error);
  if (!manifest) {
    report.error("manifest.json", error);
    return report;
  }
  if (!manifest->is_object() || !(*manifest)["scenes"].is_object()) {
    report.error("manifest.json: /scenes", "the manifest maps build indices to scene files");
    return report;
  }
  std::vector<CheckedScene> scenes;
  for (auto& [key, value] : (*manifest)["scenes"].items()) {
    CheckedScene scene;
    try {
      size_t used = 0;
      scene.buildIndex = std::stoi(key, &used);
      if (used != key.size()) throw std::invalid_argument(key);
    } catch (const std::exception&) {
      report.error("manifest.json: /scenes/" + key, "a build index is a whole number");
      continue;
    }
    if (!value.is_string()) {
      report.error("manifest.json: /scenes/" + key, "expected a scene file name");
      continue;
    }
    scene.file = value.get<std::string>();
    error.clear();
    ++report.summary().scenes;
    auto doc = runtime.resources().readJson(scene.file, error);
    LoadReport load;
    const bool built = doc && SceneBuilder::buildScene(*doc, scene.file, runtime.resources(),
                                                       scene.roots, error, &load);
    report.summary().bindings += load.bindings;
    for (const LoadProblem& p : load.problems) {
      // Warnings at load are media the child would miss: the author must fix them.
      std::string at = scene.file + ": " + p.pointer;
      if (!p.nodePath.empty()) at += fmt::format(" (node \"{}\")", p.nodePath);
      report.error(std::move(at), p.message);
    }
    if (!built) {
      bool reported = false;
      for (const LoadProblem& p : load.problems) {
        reported = reported || p.level == LoadProblem::Level::Error;
      }
      if (!reported) reportLoadError(report, error);
      scene.built = false;
      scene.roots.clear();
      scenes.push_back(std::move(scene));
      continue;
    }
    scenes.push_back(std::move(scene));
  }
  std::sort(scenes.begin(), scenes.end(),
            [](const auto& a, const auto& b) { return a.buildIndex < b.buildIndex; });
  // The checks of the scenes run while the checks of files finish; the
  // findings of each are given in the checks' order.
  std::vector<CheckReport> ofScenes(checks().size());
  for (size_t i = 0; i < checks().size(); ++i) {
    if (!checks()[i].runOnFolder) checks()[i].run(runtime, scenes, ofScenes[i]);
  }
  size_t nextFolderCheck = 0;
  for (size_t i = 0; i < checks().size(); ++i) {
    addTo(report,
          checks()[i].runOnFolder ? folderChecks[nextFolderCheck++]->report() : ofScenes[i]);
  }
  return report;
}

std::vector<std::string> summaryLines(const CheckSummary& s) {
  auto byLanguage = [](const std::map<std::string, size_t>& counts) {
    std::vector<std::string> parts;
    for (const auto& [code, n] : counts) parts.push_back(fmt::format("{} {}", code, n));
    return parts.empty() ? std::string("none") : fmt::format("{}", fmt::join(parts, ", "));
  };
  return {fmt::format("checked {} scene(s), {} binding(s), {} cue(s), {} picture(s)", s.scenes,
                      s.bindings, s.cues, s.pictures),
          "texts per language: " + byLanguage(s.texts),
          "clips per language: " + byLanguage(s.clips)};
}

}  // namespace nuko
