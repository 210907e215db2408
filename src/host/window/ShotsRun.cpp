/*
 * Finds the routes through the app's content, makes one job of each per language and window shape,
 * and runs the jobs on threads, each with its own runtime, camera and temporary data folder.
 * Within a job the director steers the app frame by frame and hands over screen requests, and the
 * camera draws each one for checking, saving and shrinking to a thumbnail. The command then
 * gathers the results into contact sheets and a table or JSON document of findings. Jobs point
 * into the route list and results match jobs by index, so both lists must keep their order.
 */
#include "host/window/ShotsRun.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "host/walk/StoryWalk.h"
#include "platform/core/WorkThreads.h"
#include "platform/scene/Runtime.h"

namespace nuko {

// The same WIDTHxHEIGHT form that parseShotShape reads. It also names the picture folders and the
// sheets, so it has to stay usable as part of a file name.
std::string ShotShape::name() const {
  return fmt::format("{}x{}", width, height);
}

std::optional<ShotShape> parseShotShape(const std::string& text) {
  ShotShape s;
  char extra = 0;
  // The trailing %c catches leftover text: "540x960" fills two fields and passes, "540x960p" fills
  // three and "540" only one, so both are refused.
  if (std::sscanf(text.c_str(), "%dx%d%c", &s.width, &s.height, &extra) != 2) return std::nullopt;
  if (s.width < 16 || s.height < 16 || s.width > 8192 || s.height > 8192) return std::nullopt;
  return s;
}

const std::vector<ShotShape>& usualShotShapes() {
  static const std::vector<ShotShape> shapes{
      {540, 960}, {960, 540}, {800, 1280}, {1280, 800}, {1920, 1080}};
  return shapes;
}

namespace {

// A fresh data folder for one run (the settings and bedtime files), removed
// afterwards; in memory where the machine has such a folder.
class ShotFolder {
 public:
  ShotFolder() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
      base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "nuko-shots-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer, and creates the
    // folder. On failure path_ stays empty, which shootRoute turns into a failed job.
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~ShotFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Counts the leading choices two paths share: {A, B, C} and {A, B, D} give 2, and an empty path
// gives 0.
size_t commonPrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Makes a file name of a screen name: each run of other characters becomes one hyphen, with none
// at either end. "story3 Choice_A>Choice_1" becomes "story3-Choice_A-Choice_1".
std::string slug(const std::string& name) {
  std::string out;
  for (char c : name) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // hold for non-ASCII bytes.
    const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    if (keep) {
      out += c;
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

// The screen the runtime lays its scenes out for. The content is authored
// for a 1080x1920 design, which the window fits into any shape, so the
// runtime keeps it whatever the window.
// The runtime's screen is the window's, as the window front end gives it.
ScreenMetrics runtimeScreenFor(const ShotShape& shape) {
  ScreenMetrics m;
  // The shape's pixels go in unscaled: a 540x960 shape gives a 540 by 960 screen, not one of the
  // design's size.
  m.width = shape.width;
  m.height = shape.height;
  return m;
}

// Bounds a run whose director neither finishes nor fails. The message in shootRoute speaks of an
// hour, so the two must change together.
constexpr double kLongestRun = 3600;  // app time
constexpr int kThumbnail = 240;

}  // namespace

std::optional<std::vector<ShotRoute>> findShotRoutes(const std::string& contentDir,
                                                     const std::vector<int>& stories,
                                                     std::vector<std::string>& languages,
                                                     std::string& error) {
  std::optional<WalkContent> content = findStoryPaths(contentDir, error);
  if (!content) return std::nullopt;
  languages = content->languages;
  // An unknown index is refused here, since the loop below would just skip it and return fewer
  // routes without a word.
  for (int s : stories) {
    if (std::none_of(content->stories.begin(), content->stories.end(),
                     [s](const WalkStory& st) { return st.index == s; })) {
      error = fmt::format("--story {}: no story scene with that build index", s);
      return std::nullopt;
    }
  }
  std::vector<ShotRoute> routes;
  ShotRoute main;
  main.kind = ShotRoute::Kind::Main;
  main.name = "main";
  // The main route must stay first in the list: runShotsCommand drops it by position when stories
  // are given.
  routes.push_back(main);
  for (const WalkStory& story : content->stories) {
    if (!stories.empty() && std::find(stories.begin(), stories.end(), story.index) == stories.end())
      continue;
    for (size_t i = 0; i < story.paths.size(); ++i) {
      ShotRoute r;
      r.kind = ShotRoute::Kind::Story;
      r.story = story.index;
      r.choices = story.paths[i].choices;
      std::string taken;
      for (const std::string& c : r.choices) {
        // Keeps the part after the last slash. Without a slash rfind gives npos, and npos + 1
        // wraps to 0, so the whole path is kept.
        taken += (taken.empty() ? "" : ">") + c.substr(c.rfind('/') + 1);
      }
      r.name = fmt::format("story{} {}", story.index, taken.empty() ? "straight" : taken);
      // One path per story is enough to picture the loading screen, so the first one does it.
      r.loading = i == 0;
      if (i > 0) {
        size_t shared = 0;
        for (size_t j = 0; j < i; ++j)
          shared = std::max(shared, commonPrefix(r.choices, story.paths[j].choices));
        // Screens up to the longest beginning shared with an earlier path are already pictured
        // there. After {A, B}, the path {A, C} shares one choice, so it owns screens from its
        // second choice on.
        r.ownsAfter = shared + 1;
      }
      routes.push_back(std::move(r));
    }
    ShotRoute wake;
    wake.kind = ShotRoute::Kind::WakeUp;
    wake.story = story.index;
    wake.name = fmt::format("story{} wake-up", story.index);
    if (!story.paths.empty()) wake.choices = story.paths.front().choices;
    // No count of choices reaches this, so the director's owns() stays false and the story's
    // frames are left to the story routes.
    wake.ownsAfter = SIZE_MAX;
    routes.push_back(std::move(wake));
  }
  return routes;
}

ShotJobResult shootRoute(const std::string& contentDir, const ShotJob& job,
                         const std::filesystem::path& outDir,
                         const std::function<void()>& screenDone) {
  ShotJobResult result;
  // Declared before the runtime and so destroyed after it: the folder is still there while the
  // runtime shuts down.
  ShotFolder folder;
  RuntimeOptions ro;
  ro.contentDir = contentDir;
  // The same seed for each job, so that a route does not draw different random numbers from one
  // language or shape to the next.
  ro.seed = 1;
  ro.device.language = deviceLanguageFor(job.language);
  ro.device.dataDir = folder.path();
  ro.device.screen = runtimeScreenFor(job.shape);
  Runtime rt(ro);
  rt.log().setEcho(false);
  ShotCamera camera(rt, job.shape.width, job.shape.height);
  if (!camera.ok()) {
    result.failure = "cannot draw off screen: " + camera.error();
    return result;
  }
  ShotsDirector& director = rt.system<ShotsDirector>();
  // The route is handed over before the scene opens, so the director has it from the first frame.
  director.start(*job.route);
  if (folder.path().empty() || !rt.openScene(0)) {
    result.failure = "the app does not start";
    return result;
  }
  const std::filesystem::path dir = outDir / job.language / job.shape.name();
  if (!outDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
  }
  std::optional<ShotPixels> before;
  // Four ways out: the app quits, the route ends, the director gives up, or app time runs out. A
  // picture that cannot be written is not among them, so the remaining screens are still drawn and
  // checked.
  while (!rt.quitRequested() && !director.done() && director.failure().empty() &&
         rt.clock().unscaledTime() < kLongestRun) {
    rt.runFrame();
    // Drains the queue before the next frame runs, so each requested screen is drawn in the state
    // the director asked for it in.
    while (std::optional<ShotRequest> shot = director.takeRequest()) {
      ShotScreen screen;
      screen.name = shot->name;
      const DrawRecord& record = camera.draw();
      screen.findings = checkShot(rt, record, shot->storyFrame);
      ShotPixels pixels = camera.pixels();
      // The first screen of a route has nothing before it to compare with, so its expectsChange
      // has no effect.
      if (shot->expectsChange && before) {
        if (auto unchanged = checkChange(*before, pixels)) screen.findings.push_back(*unchanged);
      }
      if (!outDir.empty()) {
        screen.file = dir / (slug(shot->name) + ".png");
        std::string error;
        if (!camera.save(screen.file, error)) {
          result.failure = fmt::format("cannot write {}: {}", screen.file.string(), error);
          screen.file.clear();
        }
      }
      screen.thumbnail = shrinkShot(pixels, kThumbnail);
      // The pixels are moved away here, so the comparison and the thumbnail have to come first.
      before = std::move(pixels);
      result.screens.push_back(std::move(screen));
      if (screenDone) screenDone();
    }
  }
  // A failure noted while saving is kept in preference to the director's own, and only a run
  // without either is tested for having stopped early.
  if (result.failure.empty()) {
    if (!director.failure().empty()) {
      result.failure = director.failure();
    } else if (!director.done()) {
      result.failure = rt.quitRequested() ? "the app ended before the route's last screen"
                                          : "the route did not end within an hour of app time";
    }
  }
  return result;
}

ShotJobResult shootRoute(const std::string& contentDir, const ShotJob& job,
                         const std::filesystem::path& outDir) {
  return shootRoute(contentDir, job, outDir, nullptr);
}

std::vector<ShotJobResult> shootAll(const std::string& contentDir, const std::vector<ShotJob>& jobs,
                                    const std::filesystem::path& outDir, unsigned threads,
                                    const std::function<void(size_t)>& progress) {
  // Sized up front so that each thread writes its own element and the vector does not grow under
  // them. This also gives the results the order of the jobs.
  std::vector<ShotJobResult> results(jobs.size());
  std::mutex lock;
  size_t screens = 0;
  auto screenDone = [&] {
    // Held during the progress call as well, so calls do not overlap and the counts arrive in
    // rising order.
    std::lock_guard<std::mutex> guard(lock);
    ++screens;
    if (progress) progress(screens);
  };
  forEachOnThreads(jobs.size(), threads, [&](size_t i) {
    results[i] = shootRoute(contentDir, jobs[i], outDir, screenDone);
  });
  return results;
}

namespace {

struct TableRow {
  const ShotJob* job;
  std::string screen;
  ShotFinding finding;
};

nlohmann::ordered_json rowJson(const TableRow& r) {
  return {{"kind", r.finding.kind},       {"screen", r.screen},     {"language", r.job->language},
          {"shape", r.job->shape.name()}, {"node", r.finding.node}, {"detail", r.finding.detail}};
}

}  // namespace

int runShotsCommand(const ShotsOptions& o) {
  std::vector<ShotShape> shapes;
  for (const std::string& s : o.shapes) {
    auto shape = parseShotShape(s);
    if (!shape) {
      std::cerr << fmt::format(
          "nuko shots: --shape {}: give WIDTHxHEIGHT in pixels, for example 540x960\n", s);
      return 2;
    }
    shapes.push_back(*shape);
  }
  if (shapes.empty()) shapes = usualShotShapes();
  std::string error;
  std::vector<std::string> table;
  auto routes = findShotRoutes(o.content, o.stories, table, error);
  if (!routes) {
    std::cerr << "nuko shots: " << error << "\n";
    return 2;
  }
  for (const std::string& l : o.languages) {
    if (std::find(table.begin(), table.end(), l) == table.end()) {
      std::cerr << fmt::format("nuko shots: --language {}: not a language of the table ({})\n", l,
                               fmt::join(table, ", "));
      return 2;
    }
  }
  // No --language means the whole table. This is a reference either way, so the table has to
  // outlive its use below.
  const std::vector<std::string>& languages = o.languages.empty() ? table : o.languages;
  if (!o.out.empty()) {
    // One clear error for a folder that cannot be written, before any run.
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    // create_directories also succeeds for a folder that already exists, so write permission is
    // asked for separately.
    if (ec || ::access(o.out.c_str(), W_OK) != 0) {
      std::cerr << fmt::format("nuko shots: --out {}: cannot write there{}\n", o.out,
                               ec ? " (" + ec.message() + ")" : "");
      return 2;
    }
  }
  if (!o.stories.empty()) {
    routes->erase(routes->begin());  // narrowed to stories: the main screen's route is left out
  }
  // Routes vary fastest, then shapes, then languages. The first routes->size() jobs are therefore
  // the first language in the first shape, which the split below counts on. Each job keeps a
  // pointer into the routes, so that vector must not change from here on.
  std::vector<ShotJob> jobs;
  for (const std::string& lang : languages) {
    for (const ShotShape& shape : shapes) {
      for (const ShotRoute& route : *routes) jobs.push_back({&route, lang, shape});
    }
  }
  // hardware_concurrency may return 0 when the number is unknown, hence the floor of one thread.
  const unsigned threads =
      o.threads ? o.threads : std::max(1u, std::thread::hardware_concurrency());
  const auto start = std::chrono::steady_clock::now();
  size_t total = 0;
  // total is still 0 during the first batch, so only the count is shown then. The carriage return
  // rewrites the same line, and the trailing spaces cover what a longer one left behind.
  auto progress = [&](size_t done) {
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cerr << (total
                      ? fmt::format("\rnuko shots: {}/{} screens, {:.0f} s   ", done, total, spent)
                      : fmt::format("\rnuko shots: {} screens, {:.0f} s   ", done, spent))
              << std::flush;
  };
  // The routes in the first language and shape first: each route meets as
  // many screens in every language and shape, which gives the total.
  const std::vector<ShotJob> firstJobs(jobs.begin(),
                                       jobs.begin() + static_cast<long>(routes->size()));
  std::vector<ShotJobResult> results = shootAll(o.content, firstJobs, o.out, threads, progress);
  size_t first = 0;
  for (const ShotJobResult& r : results) first += r.screens.size();
  // With 40 screens in the first batch, 2 languages and 5 shapes, the total shown is 400.
  total = first * languages.size() * shapes.size();
  const std::vector<ShotJob> rest(jobs.begin() + static_cast<long>(routes->size()), jobs.end());
  std::vector<ShotJobResult> more =
      shootAll(o.content, rest, o.out, threads, [&](size_t done) { progress(first + done); });
  // Appended after the first batch, so results[i] again belongs to jobs[i], as the loops below
  // assume.
  for (ShotJobResult& r : more) results.push_back(std::move(r));
  std::cerr << "\n";

  // A contact sheet per language and shape, a row per route.
  bool written = true;
  std::map<std::pair<std::string, std::string>, std::vector<SheetRow>> sheets;
  std::vector<TableRow> rows;
  size_t screenCount = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const ShotJob& job = jobs[i];
    SheetRow row;
    row.label = job.route->name;
    for (const ShotScreen& s : results[i].screens) {
      ++screenCount;
      // "story3 Choice_A" gives the prefix "story3 ", which is cut from the labels because the row
      // already carries the route's name. A name without a space gives an empty prefix.
      const std::string prefix = job.route->name.substr(0, job.route->name.find(' ') + 1);
      std::string label = s.name;
      if (job.route->kind != ShotRoute::Kind::Main && label.rfind(prefix, 0) == 0)
        label = label.substr(prefix.size());
      row.pictures.emplace_back(
          label + (s.findings.empty() ? "" : fmt::format("  ({})", s.findings.size())),
          s.thumbnail);
      for (const ShotFinding& f : s.findings) rows.push_back({&job, s.name, f});
    }
    // An unfinished route becomes a finding under the route's name, so it shows in the table and
    // makes the exit status non-zero even when its screens passed their checks.
    if (!results[i].failure.empty()) {
      rows.push_back({&job, job.route->name, {shotkind::kNotReached, "", results[i].failure}});
    }
    sheets[{job.language, job.shape.name()}].push_back(std::move(row));
  }
  if (!o.out.empty()) {
    // The sheets are large pictures: written on all the threads too.
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& [key, sheetRows] : sheets) keys.push_back(key);
    std::mutex lock;
    forEachOnThreads(keys.size(), threads, [&](size_t i) {
      const auto& [lang, shape] = keys[i];
      const auto file = std::filesystem::path(o.out) / fmt::format("sheet-{}-{}.png", lang, shape);
      std::string why;
      if (!writeContactSheet(fmt::format("nuko shots: {} at {}", lang, shape), sheets[keys[i]],
                             file, why)) {
        // Guards `written`, which the threads share, and keeps their messages from mixing.
        std::lock_guard<std::mutex> guard(lock);
        std::cerr << fmt::format("nuko shots: cannot write {}: {}\n", file.string(), why);
        written = false;
      }
    });
  }
  std::map<std::string, size_t> counts;
  for (const TableRow& r : rows) ++counts[r.finding.kind];
  if (o.json) {
    nlohmann::ordered_json doc;
    doc["screens"] = nlohmann::ordered_json::array();
    for (size_t i = 0; i < jobs.size(); ++i) {
      for (const ShotScreen& s : results[i].screens) {
        doc["screens"].push_back({{"screen", s.name},
                                  {"language", jobs[i].language},
                                  {"shape", jobs[i].shape.name()},
                                  {"file", s.file.string()},
                                  {"findings", s.findings.size()}});
      }
    }
    doc["findings"] = nlohmann::ordered_json::array();
    for (const TableRow& r : rows) doc["findings"].push_back(rowJson(r));
    doc["counts"] = nlohmann::ordered_json::object();
    // Goes by shotKinds() rather than the map, for a fixed order of kinds; those without findings
    // are left out.
    for (const std::string& kind : shotKinds()) {
      if (counts.count(kind)) doc["counts"][kind] = counts[kind];
    }
    std::cout << doc.dump(2) << "\n";
  } else {
    std::cout << fmt::format("{:<26} {:<9} {:<4} {:<34} {:<40} {}\n", "finding", "shape", "lang",
                             "screen", "node", "detail");
    for (const TableRow& r : rows) {
      std::cout << fmt::format("{:<26} {:<9} {:<4} {:<34} {:<40} {}\n", r.finding.kind,
                               r.job->shape.name(), r.job->language, r.screen,
                               r.finding.node.empty() ? "-" : r.finding.node, r.finding.detail);
    }
    std::cout << "\n";
    for (const std::string& kind : shotKinds()) {
      if (counts.count(kind)) std::cout << fmt::format("{:>7}  {}\n", counts[kind], kind);
    }
    std::cout << fmt::format("{} screens in {} languages and {} shapes, {} finding(s)\n",
                             screenCount, languages.size(), shapes.size(), rows.size());
  }
  // A sheet that could not be written outranks findings, so status 1 means that the sheets asked
  // for are there.
  if (!written) return 2;
  return rows.empty() ? 0 : 1;
}

}  // namespace nuko
