// Story 2 stretched to 7, 70 and 700 frames (made here from the demo's own
// scene, never committed): played headless by the automatic child (app time
// against wall time) and walked (what the walk finds, which should be
// nothing).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "host/children/AutoChild.h"
#include "host/session/HostSession.h"
#include "host/session/PlayLog.h"
#include "host/walk/StoryWalk.h"
#include "support/TestContent.h"

namespace nuko::bench {
namespace {

using Json = nlohmann::json;

// Replaces every "<strip>/F<from>" in the node's strings by "<strip>/F<to>".
void renameFrame(Json& j, const std::string& from, const std::string& to) {
  if (j.is_string()) {
    // The match is the whole string or a prefix followed by a slash, so renaming F1 to F6 turns
    // "F1/Text" into "F6/Text" but leaves "F10/Text" alone.
    std::string s = j.get<std::string>();
    if (s == from || s.starts_with(from + "/")) j = to + s.substr(from.size());
  } else if (j.is_structured()) {
    // For an object this visits the values, so keys keep their names.
    for (auto& v : j) renameFrame(v, from, to);
  }
}

// The demo content with story 2's strip made `frames` long: the first frame,
// the five middle ones over and over, and the last.
class StretchedStory {
 public:
  // Needs at least three frames in the demo scene, because the middle ones are picked modulo
  // shipped - 2.
  explicit StretchedStory(int frames) {
    namespace fs = std::filesystem;
    const fs::path demo = NUKO_CONTENT_DIR;
    content_ = dir_.path() / "content";
    test::mirrorContent(demo, content_, {"scenes/story2.json"});
    std::ifstream in(demo / "scenes/story2.json");
    Json scene = Json::parse(in);
    // A reference into scene, so assigning to it later changes what is dumped. The indices follow
    // the scene's node order and must change with it; the path in `at` names the same strip.
    Json& strip = scene["nodes"][0]["children"][2]["children"][0];
    const std::string at = "Story/StoryRoot/Strip/F";
    Json original = strip["children"];
    const int shipped = static_cast<int>(original.size());
    Json stretched = Json::array();
    for (int k = 0; k < frames; ++k) {
      // With 7 shipped frames and 70 wanted, k = 0 takes frame 0, k = 1 to 5 take 1 to 5, k = 6
      // wraps to 1, k = 68 takes 1 + 67 % 5 = 3 and k = 69 takes the last, 6. With 7 wanted, each
      // frame maps to itself.
      int from = k == 0 ? 0 : k == frames - 1 ? shipped - 1 : 1 + (k - 1) % (shipped - 2);
      // A copy, since the same source frame is used many times and each use gets its own name,
      // index and paths.
      Json frame = original[static_cast<size_t>(from)];
      frame["name"] = "F" + std::to_string(k);
      for (Json& c : frame["components"]) {
        if (c.contains("frameIndex")) c["frameIndex"] = k;
      }
      // A repeated frame would otherwise still point at the nodes of the frame it was copied from.
      // Paths to other frames are left as they are.
      renameFrame(frame, at + std::to_string(from), at + std::to_string(k));
      stretched.push_back(std::move(frame));
    }
    strip["children"] = std::move(stretched);
    dir_.write("content/scenes/story2.json", scene.dump());
  }
  std::string content() const { return content_.string(); }

 private:
  // content_ is a path inside this directory, so the object has to live as long as the runs that
  // read from it.
  test::TempDir dir_;
  std::filesystem::path content_;
};

// On false the state is already marked as skipped, and the caller must return without entering its
// timing loop.
bool contentBuilt(benchmark::State& state) {
  if (std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) / "voice/en/s2_f0.wav")) {
    return true;
  }
  state.SkipWithError("run tools/build-content.py first");
  return false;
}

void PlayStretchedStory(benchmark::State& state) {
  if (!contentBuilt(state)) return;
  // Built before the loop, so making the long scene is not part of the timing.
  StretchedStory story(static_cast<int>(state.range(0)));
  double appSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    test::TempDir data;
    HostOptions o;
    o.content = story.content();
    o.dataDir = data.path().string();
    o.language = "English";
    o.quiet = true;
    // The clock starts before startHost, so starting the host counts towards the wall time here.
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<Runtime> rt = startHost(o);
    std::ostringstream sink;
    PlayLog log(sink);
    AutoChildPlan plan;
    plan.stories = {2};
    rt->system<AutoChild>().start(plan, log);
    rt->openScene(0);
    while (!rt->quitRequested() && !rt->system<AutoChild>().failed()) rt->runFrame();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    appSeconds += rt->clock().unscaledTime();
    // The frame loop has two exits, so without a quit the child has failed and its own message is
    // reported.
    if (!rt->quitRequested()) state.SkipWithError(rt->system<AutoChild>().failure().c_str());
  }
  state.counters["app_s_per_wall_s"] = appSeconds / std::max(wallSeconds, 1e-9);
  state.counters["app_seconds"] = appSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(PlayStretchedStory)
    ->ArgName("frames")
    ->Arg(7)
    ->Arg(70)
    ->Arg(700)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void WalkStretchedStory(benchmark::State& state) {
  if (!contentBuilt(state)) return;
  StretchedStory story(static_cast<int>(state.range(0)));
  std::string error;
  std::optional<WalkContent> content = findStoryPaths(story.content(), error);
  if (!content) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Each run holds pointers into content, which must therefore stay alive and unchanged until the
  // walks are done.
  std::vector<WalkRun> runs;
  for (const WalkStory& s : content->stories) {
    if (s.index != 2) continue;
    for (const StoryPath& path : s.paths)
      runs.push_back({&s, &path, "en", true, &content->english});
  }
  size_t findings = 0;
  double appSeconds = 0;
  for (auto _ : state) {
    for (const WalkResult& r : walkAll(story.content(), runs, 1, 1, nullptr)) {
      findings += r.findings.size();
      // App time is added up over all paths of the story, so it grows with the number of paths as
      // well as with the frames.
      appSeconds += r.appSeconds;
    }
  }
  const auto walks = static_cast<double>(state.iterations());
  state.counters["findings"] = static_cast<double>(findings) / walks;
  state.counters["app_seconds"] = appSeconds / walks;
}
BENCHMARK(WalkStretchedStory)
    ->ArgName("frames")
    ->Arg(7)
    ->Arg(70)
    ->Arg(700)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace nuko::bench
