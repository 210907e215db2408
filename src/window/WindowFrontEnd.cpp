#include "window/WindowFrontEnd.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/input/InputSystem.h"
#include "platform/ui/UiCanvas.h"
#include "window/Letterbox.h"
#include "window/MediaDevices.h"
#include "window/WindowSnapshot.h"

namespace nuko {

namespace {
constexpr auto kLongestFrame = std::chrono::milliseconds(250);

bool isBackKey(SDL_Scancode s) {
  return s == SDL_SCANCODE_ESCAPE || s == SDL_SCANCODE_BACKSPACE || s == SDL_SCANCODE_AC_BACK;
}
// Whether the renderer draws through an OpenGL that is itself software
// (Mesa's llvmpipe, softpipe or swrast: a virtual display, CI, a machine
// without a GPU).
bool softwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      !std::string_view(info.name).starts_with("opengl")) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  const std::string_view n(name);
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos ||
         n.find("swrast") != n.npos || n.find("Software") != n.npos;
}

// The pixel path by what the machine has: the GPU's renderer where there is
// one; otherwise SDL's software renderer drawing straight into the window's
// framebuffer, never an OpenGL that is software too (each frame uploaded
// through it costs several times the drawing).
SDL_Renderer* createRenderer(SDL_Window* window) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool software = asked && std::string_view(asked) == "software";
#ifdef __linux__
  // No render node, no GPU: any OpenGL would be software, and loading one
  // only to find that out costs tens of megabytes.
  software = software || (!asked && !std::filesystem::exists("/dev/dri"));
#endif
  if (!software) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && !softwareOpenGl(renderer)) return renderer;
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  // Presents through the window's framebuffer: the hint is set in open().
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(const WindowOptions& options,
                                                     std::string& error) {
  // Touch and pen arrive as mouse events too, so one path handles them all.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // The tap that brings the window to the front is a tap too: a child does
  // not tap twice.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The software renderer writes the window's own pixels: without this SDL
  // would present them through a hidden OpenGL renderer, loading the
  // system's whole GL stack (tens of megabytes) to copy one picture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
#ifdef __linux__
  // Without a display SDL would fall back on drawing off screen, where no
  // one sees the app: say so instead.
  if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "only an off-screen video driver was found";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!window) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_Renderer* renderer = createRenderer(window);
  if (!renderer) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(options, window, renderer));
}

WindowFrontEnd::WindowFrontEnd(WindowOptions options, SDL_Window* window, SDL_Renderer* renderer)
    : options_(std::move(options)), window_(window), renderer_(renderer) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // A page's canvas is on the screen as soon as it is made; SDL sends it no
  // exposure.
  exposed_ =
      driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy" ||
                 std::string_view(driver) == "emscripten");
  std::stable_sort(options_.shots.begin(), options_.shots.end(),
                   [](const WindowShot& a, const WindowShot& b) { return a.at < b.at; });
}

WindowFrontEnd::~WindowFrontEnd() {
  pointer_.reset();
  drawer_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowFrontEnd::attach(Runtime& runtime) {
  runtime_ = &runtime;
  followWindow();
  // What the child hears and the video pictures come from the devices.
  useDeviceMedia(runtime);
  drawer_ = std::make_unique<SceneDrawer>(*renderer_, runtime);
  pointer_ = std::make_shared<PointerInput>(runtime, drawer_.get());
  queue_ = &runtime.system<PointerQueue>();
  queue_->bind(pointer_);
  if (!options_.recordDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.recordDir, ec);
  }
}

void WindowFrontEnd::handleEvents() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Letterbox box = Letterbox::fit(runtime_->device().screen, w, h);
  // Mouse events come in window points; the renderer may have more pixels.
  auto design = [&](int x, int y) {
    const float sx = ww > 0 ? static_cast<float>(w) / ww : 1;
    const float sy = wh > 0 ? static_cast<float>(h) / wh : 1;
    return box.toDesign({x * sx, y * sy});
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && isBackKey(e.key.keysym.scancode)) {
          runtime_->system<InputSystem>().pressBack();
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          Vec2 d = design(e.button.x, e.button.y);
          if (box.onScreen(d)) queue_->push(PointerQueue::Kind::Press, d);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.state & SDL_BUTTON_LMASK) {
          queue_->push(PointerQueue::Kind::Move, design(e.motion.x, e.motion.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          queue_->push(PointerQueue::Kind::Release, design(e.button.x, e.button.y));
        }
        break;
      default:
        break;
    }
  }
}

void WindowFrontEnd::pace() {
  using namespace std::chrono;
  const auto interval = nanoseconds(runtime_->clock().frameIntervalNs());
  auto now = steady_clock::now();
  if (!started_) {
    started_ = true;
    lastFrame_ = now - interval;
    due_ = now;
  }
  if (options_.unpaced || !options_.recordDir.empty()) {
    runtime_->runFrame(interval.count());
    return;
  }
#if defined(__EMSCRIPTEN__)
  // The browser calls for each frame when its display is ready for one:
  // waiting here would hold the whole page, so a call that comes well before
  // the frame is due runs none.
  if (now + interval / 2 < due_) return;
#else
  if (now < due_) {
    std::this_thread::sleep_until(due_);
    now = steady_clock::now();
  }
#endif
  auto delta = std::clamp<steady_clock::duration>(now - lastFrame_, nanoseconds(1), kLongestFrame);
  lastFrame_ = now;
  // The next frame is due one interval after this one was: a late frame
  // does not make the following ones hurry to catch up.
  due_ = std::max(due_ + interval, now);
  runtime_->runFrame(duration_cast<nanoseconds>(delta).count());
}

void WindowFrontEnd::followWindow() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return;
  ScreenMetrics screen = runtime_->device().screen;
  screen.width = w;
  screen.height = h;
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Many desktops report none (or a made-up 96); the density stays as it
  // was given then.
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
    screen.dpi = dpi;
  }
  applyScreen(*runtime_, screen);
}

void WindowFrontEnd::draw() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  drawer_->draw(Letterbox::fit(runtime_->device().screen, w, h));
}

bool WindowFrontEnd::saveShots() {
  const double now = runtime_->clock().unscaledTime() + 1e-4;
  while (nextShot_ < options_.shots.size() && options_.shots[nextShot_].at <= now) {
    std::string err;
    if (!saveWindowPng(*renderer_, options_.shots[nextShot_].file, err)) {
      error_ = fmt::format("cannot write the screenshot {}: {}",
                           options_.shots[nextShot_].file.string(), err);
      return false;
    }
    ++nextShot_;
  }
  if (!options_.recordDir.empty()) {
    std::string err;
    auto file = options_.recordDir / fmt::format("frame-{:06}.png", ++recorded_);
    if (!saveWindowPng(*renderer_, file, err)) {
      error_ = fmt::format("cannot write the frame {}: {}", file.string(), err);
      return false;
    }
  }
  return true;
}

bool WindowFrontEnd::step() {
  handleEvents();
  if (closed_) {
    runtime_->quit();
    return false;
  }
  // A resize, a turn or full screen is the runtime's new screen; the
  // layout follows in this frame.
  followWindow();
  pace();
  runtime_->trace().flush();
  draw();
  if (!saveShots()) return false;
  SDL_RenderPresent(renderer_);
  traceWindow();
  return true;
}

void WindowFrontEnd::traceWindow() {
  // Only a window that is on the screen takes a click where its picture is.
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (!exposed_ || !(flags & SDL_WINDOW_SHOWN) ||
      (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) {
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (readyTraced_ && w == tracedWidth_ && h == tracedHeight_) return;
  runtime_->trace().emit(readyTraced_ ? "window resized" : "window ready",
                         {{"width", w}, {"height", h}});
  readyTraced_ = true;
  tracedWidth_ = w;
  tracedHeight_ = h;
  runtime_->trace().flush();
}

}  // namespace nuko
