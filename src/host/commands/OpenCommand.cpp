// `nuko open`: the app in a window, as a child uses it. With --watch FILE,
// a story script's scene, rebuilt whenever the script or one of its
// translation files changes and opened again at the frame it showed.

#include <fmt/format.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "host/commands/HostCommand.h"
#include "host/session/HostSession.h"
#include "host/session/HostWindow.h"
#include "localization/Translation.h"
#include "platform/io/Files.h"
#include "script/ScriptParser.h"
#include "script/StoryBuild.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"

namespace nuko {
namespace {

struct OpenOptions {
  HostOptions host;
  WindowCommandOptions window;
  double seconds = -1;
  std::string watch;  // a story script, or empty
};

namespace fs = std::filesystem;

// A story script being written: its files' times, its scene's build index,
// and the frame to show again once its scene is open anew.
class StoryWatch {
 public:
  explicit StoryWatch(const std::string& script) : script_(script) {}

  // Builds the story; its build index, or nothing (with the faults printed).
  std::optional<int> build(const std::string& content) {
    stamps_ = stamps();
    std::vector<ScriptError> errors;
    std::vector<StoryBuild> builds = compileStoryFiles({script_}, fs::path(content), errors);
    for (const ScriptError& e : errors) std::cerr << e.text() << "\n";
    if (!errors.empty()) return std::nullopt;
    std::string error;
    if (!writeStoryBuilds(builds, error)) {
      std::cerr << "nuko open: " << error << "\n";
      return std::nullopt;
    }
    std::string ignored;
    std::optional<std::string> bytes = files::read(fs::path(content) / "manifest.json", ignored);
    const nlohmann::json manifest =
        bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
    if (manifest.is_object() && manifest["scenes"].is_object()) {
      for (const auto& [key, value] : manifest["scenes"].items()) {
        if (value == storySceneName(script_.stem().string())) return std::atoi(key.c_str());
      }
    }
    std::cerr << fmt::format("nuko open: {} is in no scene of the manifest\n",
                             storySceneName(script_.stem().string()));
    return std::nullopt;
  }

  // Whether the script or a translation file changed since the last build.
  bool changed() const { return stamps() != stamps_; }

  // Notes the frame on show, to come back to it.
  void keepFrame(Runtime& rt) {
    keep_.clear();
    for (FrameDefinition* f : rt.findAll<FrameDefinition>()) {
      if (f->isCurrent()) {
        keep_ = f->node().path();
        keepIndex_ = f->frameIndex;
      }
    }
  }

  // Once the story has shown its first frame, shows the kept one: its
  // branches opened, the camera on it.
  void restoreFrame(Runtime& rt) {
    if (keep_.empty()) return;
    MovieCameraAnimation* camera = rt.findFirst<MovieCameraAnimation>();
    if (!camera) return;
    bool started = false;
    for (FrameDefinition* f : rt.findAll<FrameDefinition>()) started |= f->isCurrent();
    if (!started) return;
    if (SceneNode* node = rt.find(keep_)) {
      for (SceneNode* n = node; n; n = n->parent()) n->setActive(true);
      if (keepIndex_ != camera->currentFramePosition) camera->JumpTo(keepIndex_);
    }
    keep_.clear();
  }

 private:
  std::vector<fs::file_time_type> stamps() const {
    std::vector<fs::file_time_type> out;
    std::error_code ec;
    out.push_back(fs::last_write_time(script_, ec));
    for (const std::string& code : storyLanguages()) {
      const fs::path file = script_.parent_path() / (script_.stem().string() + "." + code + ".txt");
      out.push_back(fs::last_write_time(file, ec));
    }
    return out;
  }

  fs::path script_;
  std::vector<fs::file_time_type> stamps_;
  std::string keep_;
  int keepIndex_ = 0;
};

int open(OpenOptions o) {
  std::optional<StoryWatch> watch;
  std::optional<int> story;
  if (!o.watch.empty()) {
    watch.emplace(o.watch);
    story = watch->build(o.host.content);
    if (!story) return 1;
  }
  int status = 0;
  std::unique_ptr<HostWindow> window = openWindow("open", o.window, o.host, status);
  if (!window) return status;
  std::unique_ptr<Runtime> runtime = startHost(o.host);
  if (!runtime) return 2;
  Runtime& rt = *runtime;
  window->attach(rt);
  if (!rt.openScene(story.value_or(0))) return 1;
  // With screenshots and no end time, the last screenshot ends the run.
  const bool endAfterShots = o.seconds < 0 && !o.window.shots.empty();
  int steps = 0;
  while (!rt.quitRequested()) {
    if (!window->step()) break;
    if (watch) {
      watch->restoreFrame(rt);
      // A few times a second is soon enough for a writer.
      if (++steps % 10 == 0 && watch->changed()) {
        watch->keepFrame(rt);
        if (std::optional<int> again = watch->build(o.host.content)) {
          // The story's texts and banks as they are now: loaded anew, in the
          // language in use.
          rt.resources().setRoot(rt.resources().root());
          const int32_t language = Translation::GetInstance().SelectedLanguage;
          Translation::resetProcessState();
          Translation::GetInstance().SelectedLanguage = language;
          rt.trace().emit("story rebuilt", {{"scene", *again}});
          rt.openScene(*again);
        }
      }
    }
    if (o.seconds >= 0 && rt.clock().unscaledTime() + 1e-4 >= o.seconds) break;
    if (endAfterShots && window->shotsDone()) break;
  }
  if (rt.quitRequested()) rt.trace().emit("app end");
  if (!window->error().empty()) {
    std::cerr << "nuko open: " << window->error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

HostCommand openCommand() {
  return {"open", "Open the app in a window, as a child uses it", [](CLI::App& cmd) {
            auto o = std::make_shared<OpenOptions>();
            o->host.screen = "1280x720";
            addHostOptions(cmd, o->host);
            addWindowOptions(cmd, o->window, o->host);
            cmd.get_option("--screen")
                ->description(
                    "Window size in pixels, WIDTHxHEIGHT (default 1280x720, the stories' "
                    "own shape); the app lays itself out for any shape, and again when "
                    "the window is resized");
            cmd.add_option("--seconds", o->seconds, "End after this many seconds of app time")
                ->check(CLI::NonNegativeNumber);
            cmd.add_option("--watch", o->watch,
                           "Open the story of this script (NAME.story), built first, and build "
                           "and open it again, at the frame shown, whenever the script or a "
                           "translation file changes")
                ->check(CLI::ExistingFile);
            return [o] { return open(*o); };
          }};
}

}  // namespace nuko
