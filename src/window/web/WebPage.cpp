#include "window/web/WebPage.h"

#include <emscripten.h>

#include <cmath>
#include <map>

#include "platform/input/InputSystem.h"
#include "window/HitTest.h"
#include "window/Letterbox.h"
#include "window/WindowFrontEnd.h"

namespace nuko {

namespace {
// clang-format off
EM_JS(int, webPageWidth, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, webPageHeight, (), { return Math.max(1, Math.round(window.innerHeight)); });
EM_JS(double, webPageDensity, (), { return window.devicePixelRatio || 1; });
EM_JS(char*, webPageLanguage, (), {
  return allocateUTF8(navigator.language || 'en');
});
EM_JS(void, webPageTrace, (const char* json), { Module.nukoTraceRecord(UTF8ToString(json)); });
EM_JS(int, webPageTakeBack, (), { return Module.nukoTakeBack(); });
EM_JS(void, webPageSaveData, (), { Module.nukoSaveData(); });
EM_JS(void, webPageFrame, (double ms), { Module.nukoFrame(ms); });
// clang-format on

Runtime* gRuntime = nullptr;
WindowFrontEnd* gWindow = nullptr;
}  // namespace

WebPageInfo readWebPage() {
  WebPageInfo info;
  info.width = webPageWidth();
  info.height = webPageHeight();
  info.dpi = static_cast<float>(96 * webPageDensity());
  char* language = webPageLanguage();
  info.language = language;
  free(language);
  return info;
}

void attachWebPage(Runtime& runtime, WindowFrontEnd& window) {
  gRuntime = &runtime;
  gWindow = &window;
  runtime.trace().addListener(
      [](const nlohmann::ordered_json& record) { webPageTrace(record.dump().c_str()); });
}

void recordWebFrame(double milliseconds) {
  webPageFrame(milliseconds);
}

void stepWebPage(Runtime& runtime) {
  if (webPageTakeBack()) runtime.system<InputSystem>().pressBack();
  webPageSaveData();
}

}  // namespace nuko

// Where the control named `path` ("Main/Nuko") takes a press, in the page's
// CSS pixels, for the page's test to click there as a person would: the
// middle of the screen points whose press the control takes, found by the
// front end's own hit test. -1 when no point of the screen reaches it.
extern "C" EMSCRIPTEN_KEEPALIVE int nuko_web_control_at(const char* path, int* x, int* y) {
  using namespace nuko;
  if (!gRuntime || !gWindow) return -1;
  const ScreenMetrics screen = gRuntime->device().screen;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(&gWindow->renderer(), &w, &h);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(&gWindow->window(), &ww, &wh);
  const Letterbox box = Letterbox::fit(screen, w, h);
  double sx = 0, sy = 0;
  int n = 0;
  const std::string wanted = path;
  for (int py = 2; py < screen.height; py += 4) {
    for (int px = 2; px < screen.width; px += 4) {
      PointerHit hit = hitTest(*gRuntime, {static_cast<float>(px), static_cast<float>(py)});
      if (hit.node && hit.node->path() == wanted) {
        sx += px;
        sy += py;
        ++n;
      }
    }
  }
  if (n == 0) return -1;
  Vec2 at = box.toWindow({static_cast<float>(sx / n), static_cast<float>(sy / n)});
  *x = static_cast<int>(std::lround(at.x * (w > 0 ? static_cast<float>(ww) / w : 1)));
  *y = static_cast<int>(std::lround(at.y * (h > 0 ? static_cast<float>(wh) / h : 1)));
  return n;
}
