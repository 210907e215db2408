// The `nuko-web` page: the app in a browser, as a child uses it. The page
// (web/index.html, web/pre.js) prepares the file system; main opens the
// window on the page's canvas, starts the app and hands the frames to the
// browser (emscripten_set_main_loop), which calls one each time its display
// is ready for one.

#include <emscripten.h>

#include <iostream>
#include <memory>

#include "app/AppTypes.h"
#include "platform/types/RuntimeTypes.h"
#include "window/WindowFrontEnd.h"
#include "window/web/WebPage.h"

namespace {

struct Page {
  std::unique_ptr<nuko::WindowFrontEnd> window;
  std::unique_ptr<nuko::Runtime> runtime;
  bool ended = false;
};
Page gPage;

void frame() {
  Page& p = gPage;
  if (p.ended) return;
  const double started = emscripten_get_now();
  nuko::stepWebPage(*p.runtime);
  const bool going = p.window->step() && !p.runtime->quitRequested();
  nuko::recordWebFrame(emscripten_get_now() - started);
  if (!going) {
    // The back key on the main screen ends the app; the page shows its
    // last frame.
    p.runtime->trace().emit("app end");
    p.ended = true;
    emscripten_cancel_main_loop();
  }
}

}  // namespace

int main() {
  nuko::registerRuntimeTypes();
  nuko::registerAppTypes();
  const nuko::WebPageInfo page = nuko::readWebPage();
  nuko::WindowOptions wo;
  wo.width = page.width;
  wo.height = page.height;
  std::string error;
  gPage.window = nuko::WindowFrontEnd::open(wo, error);
  if (!gPage.window) {
    std::cerr << "nuko-web: " << error << "\n";
    return 1;
  }
  nuko::RuntimeOptions ro;
  ro.contentDir = "/content";
  ro.device.language = nuko::deviceLanguageFromLocale(page.language);
  ro.device.platform = nuko::RunPlatform::Android;
  ro.device.screen = {page.width, page.height, page.dpi};
  ro.device.dataDir = "/data";
  gPage.runtime = std::make_unique<nuko::Runtime>(ro);
  nuko::attachWebPage(*gPage.runtime, *gPage.window);
  gPage.window->attach(*gPage.runtime);
  if (!gPage.runtime->openScene(0)) return 1;
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
