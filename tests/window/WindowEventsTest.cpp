// What a phone's system sends the window front end, put on SDL's own event
// queue as the system's would be: fingers, the display's density, and the
// app going to the background and coming back. The app is the demo, in a
// real window under the test command's virtual display, on the virtual
// clock (each step one frame interval).

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/media/AudioSystem.h"
#include "platform/scene/Runtime.h"
#include "support/DemoRuntime.h"
#include "support/ScopedEnv.h"
#include "support/TestContent.h"
#include "window/DeviceAudioBackend.h"
#include "window/WindowFrontEnd.h"

namespace nuko::test {
namespace {

// The demo's main screen in a 540x960 window (the design at half size), with
// Nuko awake and touchable.
struct WindowedDemo {
  explicit WindowedDemo(WindowOptions w = {}) {
    w.width = 540;
    w.height = 960;
    rt = recordedDemo(data.path());
    w.unpaced = true;
    front = WindowFrontEnd::open(w, error);
    if (!front) return;
    front->attach(*rt);
    rt->openScene(0);
    rt->runFor(6);  // as the shipped input script taps him
  }
  int taps(const std::string& node) const {
    int n = 0;
    for (const auto& r : rt->trace().recordsOf("tap")) n += r.value("node", "") == node;
    return n;
  }

  ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
  ScopedEnv render{"SDL_RENDER_DRIVER", "software"};
  TempDir data;
  std::unique_ptr<Runtime> rt;
  std::string error;
  std::unique_ptr<WindowFrontEnd> front;
};

bool displayGiven() {
  return std::getenv("DISPLAY") != nullptr;
}

void push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Where fingers and the mouse are, as fractions of the window.
struct Touch {
  enum Kind { Down, Move, Up, MouseDown, MouseUp } kind;
  SDL_FingerID finger;
  float x, y;
};

SDL_Event eventOf(const Touch& t) {
  SDL_Event e{};
  if (t.kind == Touch::MouseDown || t.kind == Touch::MouseUp) {
    e.type = t.kind == Touch::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;  // made by SDL from a touch
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(t.x * 540);
    e.button.y = static_cast<int>(t.y * 960);
    return e;
  }
  e.type = t.kind == Touch::Down ? SDL_FINGERDOWN
           : t.kind == Touch::Up ? SDL_FINGERUP
                                 : SDL_FINGERMOTION;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = t.finger;
  e.tfinger.x = t.x;
  e.tfinger.y = t.y;
  e.tfinger.pressure = 1;
  return e;
}

// Nuko's middle: the design's (540, 1344) of 1080x1920.
constexpr float kNukoX = 0.5f, kNukoY = 0.7f;
// The night sky above the title, where nothing is touchable.
constexpr float kSkyX = 0.5f, kSkyY = 0.3f;

TEST(WindowEventsTest, AFingerTapsAsTheMouseDoes) {
  if (!displayGiven()) GTEST_SKIP() << "no display: tools/test.sh runs this under its own";
  struct Case {
    const char* what;
    std::vector<Touch> touches;
    int taps;
  };
  const Case cases[] = {
      {"lifted where it came down",
       {{Touch::Down, 1, kNukoX, kNukoY}, {Touch::Up, 1, kNukoX, kNukoY}},
       1},
      {"slid off him before it lifted",
       {{Touch::Down, 1, kNukoX, kNukoY},
        {Touch::Move, 1, kSkyX, kSkyY},
        {Touch::Up, 1, kSkyX, kSkyY}},
       0},
      {"a second finger in the sky meanwhile changes nothing",
       {{Touch::Down, 1, kNukoX, kNukoY},
        {Touch::Down, 2, kSkyX, kSkyY},
        {Touch::Up, 2, kSkyX, kSkyY},
        {Touch::Up, 1, kNukoX, kNukoY}},
       1},
      {"the mouse events SDL makes of a touch are left to the finger's",
       {{Touch::MouseDown, 0, kNukoX, kNukoY}, {Touch::MouseUp, 0, kNukoX, kNukoY}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowedDemo app;
    ASSERT_TRUE(app.front) << app.error;
    ASSERT_EQ(app.rt->activeSceneIndex(), 1) << "the main screen";
    // One event a frame, as a finger gives them.
    for (const Touch& t : c.touches) {
      push(eventOf(t));
      ASSERT_TRUE(app.front->step());
    }
    EXPECT_EQ(app.taps("Main/Nuko"), c.taps);
  }
}

TEST(WindowEventsTest, TheScreenHasTheDisplaysDensityWhenItHasOne) {
  if (!displayGiven()) GTEST_SKIP() << "no display: tools/test.sh runs this under its own";
  // The virtual display's RandR outputs have no physical size; without RandR
  // SDL reads the X screen's, which Xvfb makes from its density.
  struct Case {
    const char* what;
    const char* randr;
    bool displayDensity;
    bool displays;  // the display's density, else the host's
  } cases[] = {
      {"a display with a physical size", "0", true, true},
      {"a display that tells none", "1", true, false},
      {"a density given to the host (--dpi)", "0", false, false},
  };
  const float host = RuntimeOptions{}.device.screen.dpi;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv randr("SDL_VIDEO_X11_XRANDR", c.randr);
    WindowOptions w;
    w.displayDensity = c.displayDensity;
    WindowedDemo app(w);
    ASSERT_TRUE(app.front) << app.error;
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(&app.front->window());
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0;
    if (c.displays) {
      ASSERT_GT(dpi, 0) << SDL_GetError();
      ASSERT_NE(dpi, host) << "the display tells what the host would have said";
      EXPECT_EQ(app.rt->device().screen.dpi, dpi);
    } else {
      EXPECT_EQ(app.rt->device().screen.dpi, host);
    }
  }
}

TEST(WindowEventsTest, InTheBackgroundTheSoundIsPausedAndTheClockHeld) {
  if (!displayGiven()) GTEST_SKIP() << "no display: tools/test.sh runs this under its own";
  WindowedDemo app;
  ASSERT_TRUE(app.front) << app.error;
  auto* audio = dynamic_cast<DeviceAudioBackend*>(&app.rt->system<AudioSystem>().backend());
  ASSERT_TRUE(audio && audio->hasDevice());
  ASSERT_TRUE(app.front->step());
  EXPECT_FALSE(audio->devicePaused());

  SDL_Event away{};
  away.type = SDL_APP_WILLENTERBACKGROUND;
  push(away);
  // Paused as the event is sent, before the main loop comes to it: the
  // system may suspend the app at once.
  EXPECT_TRUE(audio->devicePaused());
  const double held = app.rt->clock().unscaledTime();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(app.front->step());
  EXPECT_TRUE(app.front->inBackground());
  EXPECT_EQ(app.rt->clock().unscaledTime(), held);
  EXPECT_EQ(app.rt->trace().recordsOf("app background").size(), 1u);

  SDL_Event back{};
  back.type = SDL_APP_DIDENTERFOREGROUND;
  push(back);
  EXPECT_FALSE(audio->devicePaused());
  ASSERT_TRUE(app.front->step());
  EXPECT_FALSE(app.front->inBackground());
  // One frame on, not the time away.
  EXPECT_NEAR(app.rt->clock().unscaledTime() - held, app.rt->clock().frameIntervalNs() / 1e9, 1e-9);
  EXPECT_EQ(app.rt->trace().recordsOf("app foreground").size(), 1u);
  // And the child can touch the app again.
  push(eventOf({Touch::Down, 3, kNukoX, kNukoY}));
  ASSERT_TRUE(app.front->step());
  push(eventOf({Touch::Up, 3, kNukoX, kNukoY}));
  ASSERT_TRUE(app.front->step());
  EXPECT_EQ(app.taps("Main/Nuko"), 1);
}

}  // namespace
}  // namespace nuko::test
