#pragma once

#include <string>

#include "platform/scene/Runtime.h"

namespace nuko {

class WindowFrontEnd;

// What the browser gives the app besides SDL's window, sound and events:
// the page's size and language, the settings kept in the browser's storage,
// the back key from the browser's history, and the app's trace handed to the
// page (window.nukoTrace), where its test reads it. The page's own script
// (web/pre.js) prepares the file system before main runs: the content (each
// file fetched when the app first opens it), the fonts and the storage.
struct WebPageInfo {
  int width = 0;  // the browser window, CSS pixels
  int height = 0;
  float dpi = 96;        // 96 for each device pixel per CSS pixel
  std::string language;  // "en-US"
};

WebPageInfo readWebPage();

// Binds the page to a runtime and the window showing it: the trace reaches
// the page, and the page's test can ask where a control is.
void attachWebPage(Runtime& runtime, WindowFrontEnd& window);

// Once a frame, before the window's step: the browser's back (its history)
// becomes the app's back key, and the data folder is saved to the browser's
// storage when a file in it has changed.
void stepWebPage(Runtime& runtime);

// How long a frame took the app, in milliseconds (events, the runtime's
// frame, drawing): the page keeps the latest (Module.nukoFrameTimes).
void recordWebFrame(double milliseconds);

}  // namespace nuko
