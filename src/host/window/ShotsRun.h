#pragma once

// `nuko shots`: the routes through the app found from the content, each
// followed in every language and window shape by a runtime of its own, and
// every screen met on the way drawn, saved and checked.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/session/HostWindow.h"
#include "host/window/ShotCamera.h"
#include "host/window/ShotChecks.h"
#include "host/window/ShotsDirector.h"

namespace nuko {

struct ShotShape {
  int width = 0;
  int height = 0;
  std::string name() const;  // "540x960"
};
std::optional<ShotShape> parseShotShape(const std::string& text);
// A phone upright and on its side, a tablet either way, a desktop window.
const std::vector<ShotShape>& usualShotShapes();

// The routes of a content folder: the main screen and the grown-ups'
// corner, every path of every story (as `nuko walk` finds them), and each
// story left through the wake-up question. Stories narrowed to `stories`
// when given. Empty with `error` on failure.
std::optional<std::vector<ShotRoute>> findShotRoutes(const std::string& contentDir,
                                                     const std::vector<int>& stories,
                                                     std::vector<std::string>& languages,
                                                     std::string& error);

struct ShotJob {
  const ShotRoute* route = nullptr;
  std::string language;  // the translation table's code
  ShotShape shape;
};

struct ShotScreen {
  std::string name;
  std::filesystem::path file;  // empty: not saved
  ShotPixels thumbnail;
  std::vector<ShotFinding> findings;
};

struct ShotJobResult {
  std::vector<ShotScreen> screens;
  std::string failure;  // the route could not be followed to its end
};

// Follows one route in a runtime of its own, picturing its screens into
// `outDir` (none saved when empty). Safe to call from several threads.
ShotJobResult shootRoute(const std::string& contentDir, const ShotJob& job,
                         const std::filesystem::path& outDir);

// Every job on `threads` threads; the results in the order of `jobs`,
// whatever the number of threads. `progress` is called after each screen.
std::vector<ShotJobResult> shootAll(const std::string& contentDir, const std::vector<ShotJob>& jobs,
                                    const std::filesystem::path& outDir, unsigned threads,
                                    const std::function<void(size_t screensDone)>& progress);

// The whole command: exit status 0 clean, 1 findings, 2 bad options.
int runShotsCommand(const ShotsOptions& options);

}  // namespace nuko
