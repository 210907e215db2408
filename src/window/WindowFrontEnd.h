#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Runtime.h"
#include "window/PointerInput.h"
#include "window/SceneDrawer.h"

namespace nuko {

struct WindowShot {
  std::filesystem::path file;
  double at = 0;  // seconds of unscaled app time
};

struct WindowOptions {
  // A landscape window of the stories' own 16:9 shape (docs/window.md).
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string title = "Nuko";
  std::vector<WindowShot> shots;
  std::filesystem::path recordDir;  // empty: no recording
  // Every frame passes exactly one frame interval and nothing waits for the
  // wall clock: for recordings and tests.
  bool unpaced = false;
};

// The app in a desktop window: SDL's window, renderer and events. Each
// step takes what the person did, runs one frame of the runtime paced to
// the wall clock at the app's target frame rate, and draws it. The clock
// never runs backwards: a frame passes the wall time since the last one,
// at least nothing and at most a quarter of a second, so a stall slows the
// app down instead of leaping over what was due (the runtime's own catch-up
// still runs every fixed step and cue in between). What the person does in
// the window reaches the scene in the Input phase of the next frame.
//
// The trace says when the window can be used: "window ready" once it is
// shown and its first frame is on screen, "window resized" once a frame of a
// new size is.
class WindowFrontEnd {
 public:
  // The window, or nothing with `error` set (no display, for one). Opening
  // touches nothing but the display.
  static std::unique_ptr<WindowFrontEnd> open(const WindowOptions& options, std::string& error);
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Binds the runtime whose world is shown and gives it the device sound and
  // video; call before its first scene opens. A later runtime (the app
  // launched again) replaces the one before, which must be gone by then.
  void attach(Runtime& runtime);
  // One frame. False once the window was closed (the runtime is told to
  // quit, as the back key on the main screen does), or a screenshot or
  // recording failed (with `error()` set).
  bool step();
  // Whether every screenshot asked for has been taken.
  bool shotsDone() const { return nextShot_ >= options_.shots.size(); }
  const std::string& error() const { return error_; }

  SDL_Window& window() { return *window_; }
  SDL_Renderer& renderer() { return *renderer_; }
  SceneDrawer* drawer() { return drawer_.get(); }
  // Draws the world as it stands, without running a frame.
  void draw();

 private:
  WindowFrontEnd(WindowOptions options, SDL_Window* window, SDL_Renderer* renderer);
  void handleEvents();
  // Gives the runtime the window's size (and density) as its screen.
  void followWindow();
  void pace();
  bool saveShots();
  void traceWindow();

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Runtime* runtime_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  // Shared with the runtime's PointerQueue, which may outlive the window.
  std::shared_ptr<PointerInput> pointer_;
  PointerQueue* queue_ = nullptr;
  bool closed_ = false;
  // Whether the window has been drawn on the screen (exposed) since shown;
  // a driver without a screen has nothing to wait for.
  bool exposed_ = false;
  bool readyTraced_ = false;
  int tracedWidth_ = 0;
  int tracedHeight_ = 0;
  size_t nextShot_ = 0;
  uint64_t recorded_ = 0;
  std::string error_;
  std::chrono::steady_clock::time_point lastFrame_;
  std::chrono::steady_clock::time_point due_;
  bool started_ = false;
};

}  // namespace nuko
