// The app in a real window under the test command's virtual display: what
// a screenshot shows, and real clicks sent by the X server.

#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "support/TestContent.h"

namespace nuko::test {
namespace {

bool hasDisplay() {
  return std::getenv("DISPLAY") != nullptr;
}
constexpr const char* kNoDisplay =
    "no display: tools/test.sh runs this under its own virtual display";

// Under the sanitizers, the X, D-Bus and driver libraries that SDL loads keep
// a few allocations to the end of the process; the leak check is for our code
// and the headless tests hold it.
const std::string kEnv =
    "SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 ";

std::string openCommand(const TempDir& dir, const std::string& args,
                        const std::string& content = NUKO_CONTENT_DIR) {
  return kEnv + NUKO_BINARY + " open --quiet --content " + content + " --data-dir " +
         dir.path().string() + " " + args;
}

int run(const std::string& cmd) {
  int status = std::system((cmd + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string output(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// A PNG's pixels, for counting.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file)
      : s_(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Picture() { cairo_surface_destroy(s_); }
  bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(s_); }
  int height() const { return cairo_image_surface_get_height(s_); }
  uint32_t at(int x, int y) const {
    auto* row = cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
  // Pixels of a box (window pixels) for which `pick` holds.
  int count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& pick) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height()); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, width()); ++x) {
        uint32_t p = at(x, y);
        n += pick(p >> 16, (p >> 8) & 255, p & 255);
      }
    }
    return n;
  }
  int distinctColours() const {
    std::set<uint32_t> seen;
    for (int y = 0; y < height(); y += 3)
      for (int x = 0; x < width(); x += 3) seen.insert(at(x, y));
    return static_cast<int>(seen.size());
  }

 private:
  cairo_surface_t* s_;
};

// Nuko's lavender fur, and the near-white glyphs of a text.
bool fur(int r, int g, int b) {
  return r > 170 && g > 150 && b > 210 && r < 235;
}
bool ink(int r, int g, int b) {
  return r > 215 && g > 215 && b > 215;
}

// The main screen's 1080x1920 canvas in a 540x960 window: half size.
struct Box {
  int x0, y0, x1, y1;
};
constexpr Box kNuko{140, 580, 400, 840};  // 520x520 around (540, 1420)
constexpr Box kTitle{45, 130, 495, 210};  // 900x160 from 260 units down
constexpr int kButtonsTop = 110;          // below the top corners' 160-unit buttons
constexpr int kButtonsBottom = 870;       // above the grown-ups' 128-unit button

TEST(WindowTest, TheMainScreenShowsNukoAndTheTitleInEveryScript) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  std::map<std::string, int> titleInk;
  for (const char* language : {"English", "Japanese"}) {
    SCOPED_TRACE(language);
    auto shot = dir.path() / (std::string(language) + ".png");
    ASSERT_EQ(run(openCommand(dir, std::string("--unpaced --screen 540x960 --language ") +
                                       language + " --screenshot " + shot.string() + " --at 3")),
              0);
    Picture p(shot);
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.width(), 540);
    EXPECT_GT(p.distinctColours(), 100) << "the window is blank";
    const int area = (kNuko.x1 - kNuko.x0) * (kNuko.y1 - kNuko.y0);
    const int inside = p.count(kNuko.x0, kNuko.y0, kNuko.x1, kNuko.y1, fur);
    // Between the corner buttons (language, voice, grown-ups), which are drawn
    // in colours near his fur.
    const int everywhere = p.count(0, kButtonsTop, p.width(), kButtonsBottom, fur);
    EXPECT_GT(inside, area / 8) << "Nuko is not drawn in his rectangle";
    EXPECT_GT(inside, everywhere * 9 / 10) << "Nuko's fur shows outside his rectangle";
    titleInk[language] = p.count(kTitle.x0, kTitle.y0, kTitle.x1, kTitle.y1, ink);
  }
  EXPECT_GT(titleInk["English"], 500);
  // The kana of the Japanese title really were drawn, not left out.
  EXPECT_GT(titleInk["Japanese"], titleInk["English"] / 3);
}

TEST(WindowTest, ALandscapeWindowIsFilledEdgeToEdgeWithNukoInTheMiddle) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  auto shot = dir.path() / "landscape.png";
  ASSERT_EQ(run(openCommand(dir, "--unpaced --language English --screen 960x540 --screenshot " +
                                     shot.string() + " --at 3")),
            0);
  Picture p(shot);
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.width(), 960);
  // No bars: the night sky covers the whole window.
  auto black = [](int r, int g, int b) { return r + g + b < 30; };
  EXPECT_LT(p.count(0, 0, 960, 540, black), 960 * 540 / 200);
  // The canvas matches its shorter side: 1080 units on 540 pixels, Nuko's
  // 520 units around 26 % of the height, in the middle across.
  EXPECT_GT(p.count(350, 270, 610, 530, fur), 260 * 260 / 8);
  EXPECT_LT(p.count(0, 0, 300, 540, fur) + p.count(660, 0, 960, 540, fur), 260 * 260 / 20)
      << "his fur shows only in the middle";
}

// Records of the app's trace that the window tests wait for.
const std::string kWindowReady = "\"event\":\"window ready\",\"width\":540,\"height\":960";
const std::string kMainReady = "\"event\":\"scene ready\",\"index\":1,\"name\":\"Main\"";
const std::string kStoryReady = "\"event\":\"scene ready\",\"index\":2,\"name\":\"Story2\"";

// A run of `nuko open` in the background, in real time, with its trace. The
// tests wait on what the app writes there, never for a time: the deadline is
// only a guard, for an app that went wrong.
class OpenApp {
 public:
  static constexpr auto kDeadline = std::chrono::seconds(120);

  OpenApp(const TempDir& dir, const std::string& args,
          const std::string& content = NUKO_CONTENT_DIR)
      : trace_(dir.path() / "trace.jsonl"), errors_(dir.path() / "app.err") {
    // The app's own end comes well after the guard's.
    std::string cmd = openCommand(
        dir, "--language English --seconds 600 --trace " + trace_.string() + " " + args, content);
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      execl("/bin/sh", "sh", "-c",
            ("exec env " + cmd + " >/dev/null 2>" + errors_.string()).c_str(), nullptr);
      _exit(127);
    }
  }
  ~OpenApp() {
    if (running()) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string trace() const {
    std::ifstream in(trace_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Waits until the trace holds `text` `times` times; fails at once if the
  // app ends first.
  ::testing::AssertionResult waitFor(const std::string& text, int times = 1) {
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
      // Asked before the trace is read: an app that has ended has written
      // all it will.
      const bool alive = running();
      if (count(text) >= times) return ::testing::AssertionSuccess();
      if (!alive || std::chrono::steady_clock::now() > end) {
        return ::testing::AssertionFailure()
               << "the trace never held " << text << " " << times
               << " time(s): " << (alive ? "nothing after 120 s" : "the app ended, " + status_)
               << "\n"
               << trace();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  int count(const std::string& text) const {
    const std::string all = trace();
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }
  // The app's window, once the trace says it is ready. By the process: other
  // programs may have windows of the same name open.
  std::string window() const {
    return firstLine(
        output("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null"));
  }

 private:
  static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
  bool running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    pid_ = -1;
    std::ifstream in(errors_);
    status_ = (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                 : "signal " + std::to_string(WTERMSIG(status))) +
              ", saying: " +
              std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return false;
  }

  std::filesystem::path trace_;
  std::filesystem::path errors_;
  pid_t pid_ = -1;
  std::string status_;
};

// Clicks `times` times, at once, at a point of the window (its own pixels):
// xdotool places the pointer from where the window stands, so nothing needs
// to move or raise it. There is no window manager on the virtual display,
// and the window suite has the display to itself; should another window
// stand over the app's all the same, the click would not reach it, so that
// is checked first.
::testing::AssertionResult click(const std::string& window, int x, int y, int times = 1) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  std::string said = output("xdotool mousemove --window " + window + " " + at +
                            " getmouselocation --shell 2>&1; echo status=$?");
  if (said.find("status=0") == std::string::npos) {
    return ::testing::AssertionFailure() << "xdotool could not move to " << at << ": " << said;
  }
  if (said.find("WINDOW=" + window + "\n") == std::string::npos) {
    return ::testing::AssertionFailure() << "another window stands over the app's window " << window
                                         << " at " << at << ": " << said;
  }
  said = output("xdotool click --repeat " + std::to_string(times) +
                " --delay 0 1 2>&1; echo status=$?");
  if (said.find("status=0") == std::string::npos) {
    return ::testing::AssertionFailure() << "xdotool could not click at " << at << ": " << said;
  }
  return ::testing::AssertionSuccess();
}

// One click, then the record it brings: nothing is sent again.
::testing::AssertionResult clickAndSee(OpenApp& app, const std::string& window, int x, int y,
                                       const std::string& record) {
  if (auto clicked = click(window, x, y); !clicked) return clicked;
  if (auto seen = app.waitFor(record); !seen) {
    return ::testing::AssertionFailure()
           << "after the click at " << x << "," << y << ": " << seen.message();
  }
  return ::testing::AssertionSuccess();
}

TEST(WindowTest, RealClicksLayNukoDownAndOpenAStoryInAnyWindowShape) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  OpenApp app(dir, "--screen 540x960");
  ASSERT_TRUE(app.waitFor(kWindowReady));
  ASSERT_TRUE(app.waitFor(kMainReady));
  const std::string window = app.window();
  ASSERT_FALSE(window.empty()) << "no visible window of the app";
  // Nuko's middle
  ASSERT_TRUE(click(window, 270, 710));
  ASSERT_TRUE(app.waitFor("\"event\":\"tap\",\"node\":\"Main/Nuko\""));
  EXPECT_TRUE(app.waitFor("\"state\":\"LieDown\""));
  // The dreams panel has risen into place when its voice asks for a dream.
  ASSERT_TRUE(app.waitFor("\"clip\":\"iface_choose_dream\""));
  // Turned to landscape, the screen is laid out again: the dreams cloud at
  // 73 % of the height, the first story's button 400 units left of its
  // middle and 50 above, at half size.
  ASSERT_EQ(run("xdotool windowsize " + window + " 960 540"), 0);
  ASSERT_TRUE(app.waitFor("\"event\":\"window resized\",\"width\":960,\"height\":540"));
  ASSERT_TRUE(click(window, 480 - 200, 540 - (788 + 50) / 2));
  EXPECT_TRUE(app.waitFor("\"event\":\"tap\",\"node\":\"Main/Dreams/Clouds/Story2\""));
  EXPECT_TRUE(app.waitFor(kStoryReady));
}

TEST(WindowTest, TheVideoOfAStorysFirstFrameMovesOnScreen) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  auto a = dir.path() / "a.png", b = dir.path() / "b.png";
  // The child opens story 2 once the dreams panel has spoken; its first
  // frame's video runs from about 6 s to 10 s.
  ASSERT_EQ(run(kEnv + NUKO_BINARY +
                " play --window --unpaced --quiet --story 2 --screen 540x960 --content " +
                NUKO_CONTENT_DIR + " --data-dir " + dir.path().string() +
                " --max-seconds 9 --screenshot " + a.string() + " --at 7 --screenshot " +
                b.string() + " --at 8"),
            1);  // given up at 9 s, before the story's end
  Picture first(a), second(b);
  ASSERT_TRUE(first.ok() && second.ok());
  // The story's 1140x552 view fitted to the 540-pixel width (0.474 pixels a
  // unit), the current frame's 533x400 video around the view's (-110, 76):
  // 252x189 pixels around (218, 444).
  int changed = 0;
  for (int y = 350; y < 538; ++y) {
    for (int x = 93; x < 343; ++x) changed += first.at(x, y) != second.at(x, y);
  }
  EXPECT_GT(changed, 252 * 189 / 10);
}

// The lit word of the subtitle: warm amber, unlike the white text and the
// blue night of story 2's first frame.
bool amber(int r, int g, int b) {
  return r > 200 && g > 140 && g < 225 && b < 130;
}

TEST(WindowTest, TheNarratedWordOfTheSubtitleIsLitInAmber) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  auto before = dir.path() / "before.png", during = dir.path() / "during.png";
  // Story 2 opens at about 6 s, once the dreams panel has spoken; its
  // narration (voice on) starts about a second later and reaches "soft" by
  // 10.5 s.
  ASSERT_EQ(run(kEnv + NUKO_BINARY +
                " play --window --unpaced --quiet --story 2 --screen 540x960 --language en " +
                "--voice on --content " + NUKO_CONTENT_DIR + " --data-dir " + dir.path().string() +
                " --max-seconds 11 --screenshot " + before.string() + " --at 6.5 --screenshot " +
                during.string() + " --at 10.5"),
            1);
  Picture unlit(before), lit(during);
  ASSERT_TRUE(unlit.ok() && lit.ok());
  // The subtitle: two lines below the picture, its box at window y 541..622.
  EXPECT_EQ(unlit.count(0, 541, 540, 622, amber), 0);
  EXPECT_GT(lit.count(0, 541, 540, 622, amber), 15);
  // Nowhere else: the light stays on the subtitle.
  EXPECT_LT(lit.count(0, 625, 540, 960, amber), 10);
}

TEST(WindowTest, ARealClickOnAWordOfTheSubtitleTapsThatWord) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  std::ofstream(dir.path() / "taps.txt") << "1 tap Main/Nuko\n3 tap Main/Dreams/Clouds/Story2\n";
  OpenApp app(dir, "--screen 540x960 --input " + (dir.path() / "taps.txt").string());
  ASSERT_TRUE(app.waitFor(kWindowReady));
  // The story's first frame offers its words from its first frame on.
  ASSERT_TRUE(app.waitFor(kStoryReady));
  const std::string window = app.window();
  ASSERT_FALSE(window.empty()) << "no visible window of the app";
  // Words on both lines of "The moon comes up, round and soft. By the pond,
  // a / little boat is waiting.", at their window pixels.
  struct Case {
    int x, y, index;
  } cases[] = {{84, 570, 1}, {249, 593, 12}};
  for (const Case& c : cases) {
    ASSERT_TRUE(click(window, c.x, c.y));
    EXPECT_TRUE(app.waitFor("\"event\":\"word tap\",\"node\":\"Story/Text/Subtitle\",\"index\":" +
                            std::to_string(c.index)))
        << c.x << "," << c.y;
  }
}

TEST(WindowTest, TheNextFrameIsInSightAndTwoFastClicksMoveTheStoryOnOnce) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  std::ofstream(dir.path() / "taps.txt") << "1 tap Main/Nuko\n3 tap Main/Dreams/Clouds/Story2\n";
  OpenApp app(dir, "--screen 540x960 --input " + (dir.path() / "taps.txt").string());
  ASSERT_TRUE(app.waitFor(kWindowReady));
  ASSERT_TRUE(app.waitFor(kStoryReady));
  const std::string window = app.window();
  ASSERT_FALSE(window.empty()) << "no visible window of the app";
  // The half-size next frame stands 520 units right of the current one, at
  // the view's (410, 76): window (464, 444). Clicked twice at once: the
  // second comes while the strip glides.
  ASSERT_TRUE(click(window, 464, 444, 2));
  const std::string onTheStrip = "\"event\":\"tap\",\"node\":\"Story/StoryRoot/Strip/F";
  ASSERT_TRUE(app.waitFor(onTheStrip, 2));
  ASSERT_TRUE(app.waitFor("\"event\":\"frame\",\"frame\":1"));
  // The second frame's narration starts in the step the glide ends in.
  const std::string glided = "\"clip\":\"s2_f1\"";
  ASSERT_TRUE(app.waitFor(glided));
  const std::string trace = app.trace();
  ASSERT_LT(trace.find(onTheStrip, trace.find(onTheStrip) + 1), trace.find(glided))
      << "the second click came after the glide\n"
      << trace;
  EXPECT_EQ(app.count("\"event\":\"frame\",\"frame\":2"), 0) << trace;
}

// A picture of one colour no content has, for telling whether it was drawn.
void writeMagentaPicture(const std::filesystem::path& file) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 512, 512);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, file.c_str());
  cairo_surface_destroy(s);
}

bool magenta(int r, int g, int b) {
  return r > 240 && g < 20 && b > 240;
}

// Story 2 in the window on a copy of the demo content whose backgrounds are
// sized sprites naming a picture outside it by its absolute path, and whose
// first narration's header says 1 Hz (the file keeps its size, so the clip
// index still vouches for it).
TEST(WindowTest, AnOutsidePictureIsNotDrawnAndAOneHertzNarrationPlaysAsSilence) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  const std::filesystem::path content = dir.path() / "content";
  mirrorContent(NUKO_CONTENT_DIR, content, {});
  writeMagentaPicture(dir.path() / "elsewhere.png");
  for (const char* name : {"pictures/bg_day.json", "pictures/bg_night.json"}) {
    dir.write(std::string("content/") + name, R"({"size": [512, 320], "picture": ")" +
                                                  (dir.path() / "elsewhere.png").string() + "\"}");
  }
  const std::string narration = "voice/en/s2_f0.wav";
  std::string wav = dir.read("content/" + narration);
  size_t rate = wav.find("fmt ") + 12;
  wav.replace(rate, 4, std::string("\x01\x00\x00\x00", 4));
  std::filesystem::remove(content / narration);
  dir.write("content/" + narration, wav);

  auto shot = dir.path() / "story.png", trace = dir.path() / "trace.jsonl";
  std::string said = output(kEnv + NUKO_BINARY + " play --window --unpaced --story 2 --content " +
                            content.string() + " --data-dir " + dir.path().string() +
                            " --language English --max-seconds 12 --trace " + trace.string() +
                            " --screenshot " + shot.string() + " --at 10 2>&1; echo status $?");
  // Given up at 12 s, as any run of story 2 this short: not a crash.
  EXPECT_NE(said.find("status 1\n"), std::string::npos) << said;
  // The narration started on the app's clock, and was heard as silence.
  std::ifstream in(trace);
  std::string traced{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(traced.find("\"event\":\"sound started\""), std::string::npos);
  EXPECT_NE(traced.find("s2_f0"), std::string::npos) << traced.substr(0, 2000);
  EXPECT_NE(said.find(narration + ": its sample rate of 1 Hz is outside"), std::string::npos)
      << said;
  EXPECT_EQ(said.find("bad_alloc"), std::string::npos);
  Picture p(shot);
  ASSERT_TRUE(p.ok());
  EXPECT_GT(p.distinctColours(), 20) << "the story is not drawn";
  EXPECT_EQ(p.count(0, 0, p.width(), p.height(), magenta), 0) << "the outside picture is drawn";
}

TEST(WindowTest, TheRandomChildPlaysInTheWindowHeldToItsRules) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  auto shot = dir.path() / "monkey.png";
  std::string said =
      output(kEnv + NUKO_BINARY + " play --window --unpaced --monkey --seed 3 " +
             "--seconds 8 --content " + NUKO_CONTENT_DIR + " --data-dir " + dir.path().string() +
             " --screenshot " + shot.string() + " --at 6 2>&1; echo status $?");
  EXPECT_NE(said.find("monkey: every rule held"), std::string::npos) << said;
  EXPECT_NE(said.find("status 0\n"), std::string::npos) << said;
  // The window showed the app the child played.
  Picture p(shot);
  ASSERT_TRUE(p.ok()) << said;
  EXPECT_GT(p.distinctColours(), 20);
}

// The last text the trace shows for each label.
std::map<std::string, std::string> lastTexts(const std::string& trace) {
  std::map<std::string, std::string> out;
  size_t from = 0;
  while (from < trace.size()) {
    size_t end = trace.find('\n', from);
    if (end == std::string::npos) break;
    auto j = nlohmann::json::parse(trace.substr(from, end - from), nullptr, false);
    if (!j.is_discarded() && j.value("event", "") == "text") out[j["node"]] = j["text"];
    from = end + 1;
  }
  return out;
}

void pressBack(const std::string& window) {
  ASSERT_EQ(run("xdotool windowraise " + window + " windowfocus --sync " + window + " key Escape"),
            0);
}

// A window shape a child holds, and the story's view in it: 1140x552 units
// fitted whole, centred; `at` is a point of the view (units, y upwards from
// its middle) in window pixels.
struct Shape {
  int width, height;
  float scale() const { return std::min(width / 1140.0f, height / 552.0f); }
  int x(float units) const { return static_cast<int>(width / 2.0f + units * scale()); }
  int y(float units) const { return static_cast<int>(height / 2.0f - units * scale()); }
  std::string arg() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Shape kShapes[] = {{540, 960}, {1280, 800}, {1920, 1080}};

TEST(WindowTest, AStoryFrameFillsTheWindowInEveryShape) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.arg());
    TempDir dir;
    auto a = dir.path() / "a.png", b = dir.path() / "b.png";
    ASSERT_EQ(run(kEnv + NUKO_BINARY + " play --window --unpaced --quiet --story 2 --screen " +
                  shape.arg() + " --content " + NUKO_CONTENT_DIR + " --data-dir " +
                  dir.path().string() + " --max-seconds 9 --screenshot " + a.string() +
                  " --at 7 --screenshot " + b.string() + " --at 8"),
              1);
    Picture first(a), second(b);
    ASSERT_TRUE(first.ok() && second.ok());
    ASSERT_EQ(first.width(), shape.width);
    // The view fills the window on its limiting side.
    const float k = shape.scale();
    EXPECT_GE(std::max(1140 * k / shape.width, 552 * k / shape.height), 0.95f);
    // The current frame's picture: 600 units wide around the view's
    // (-110, 76), at least half the window's width on a landscape window.
    if (shape.width > shape.height) {
      EXPECT_GE(600 * k, shape.width / 2.0f);
    }
    // Its video (533x400 units) moves there, and only there.
    const Box video{shape.x(-376), shape.y(276), shape.x(156), shape.y(-124)};
    int inside = 0;
    for (int y = video.y0 + 2; y < video.y1 - 2; ++y) {
      for (int x = video.x0 + 2; x < video.x1 - 2; ++x) inside += first.at(x, y) != second.at(x, y);
    }
    const int area = (video.x1 - video.x0) * (video.y1 - video.y0);
    EXPECT_GT(inside, area / 10);
    // Nothing is black: the night covers what the view leaves over.
    auto black = [](int r, int g, int bl) { return r + g + bl < 30; };
    EXPECT_LT(first.count(0, 0, shape.width, shape.height, black),
              shape.width * shape.height / 200);
  }
}

TEST(WindowTest, RealClicksOnTheWayOnAndOnTheWakeUpQuestionInEveryShape) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.arg());
    TempDir dir;
    std::ofstream(dir.path() / "taps.txt") << "1 tap Main/Nuko\n3 tap Main/Dreams/Clouds/Story2\n";
    OpenApp app(dir, "--screen " + shape.arg() + " --input " + (dir.path() / "taps.txt").string());
    ASSERT_TRUE(app.waitFor("\"event\":\"frame\",\"frame\":0"));
    const std::string window = app.window();
    ASSERT_FALSE(window.empty());
    // The way on: the next frame, half size, 520 units right of the current.
    ASSERT_TRUE(
        clickAndSee(app, window, shape.x(410), shape.y(76), "\"event\":\"frame\",\"frame\":1"));
    // The back key asks; "No, keep dreaming" on its panel brings the story back.
    pressBack(window);
    ASSERT_TRUE(app.waitFor("\"event\":\"shown\",\"node\":\"Story/Popup\""));
    EXPECT_TRUE(clickAndSee(app, window, shape.x(160), shape.y(-10),
                            "\"event\":\"tap\",\"node\":\"Story/Popup/No\""));
    ASSERT_TRUE(app.waitFor("\"event\":\"shown\",\"node\":\"Story/StoryRoot\""));
    // The story goes on where it was: the frame speaks again.
    ASSERT_TRUE(app.waitFor("\"clip\":\"s2_f1\"", 2));
    // And the way on still leads on.
    EXPECT_TRUE(
        clickAndSee(app, window, shape.x(410), shape.y(76), "\"event\":\"frame\",\"frame\":2"));
  }
}

TEST(WindowTest, ARealClickOnAChoiceReadsItAndOpensItsBranch) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  const Shape shape{1280, 800};
  TempDir dir;
  std::ofstream(dir.path() / "taps.txt") << "1 tap Main/Nuko\n3 tap Main/Dreams/Clouds/Story3\n"
                                         << "6 tap Story/StoryRoot/Strip/F1/Replay\n";
  OpenApp app(dir, "--screen " + shape.arg() + " --input " + (dir.path() / "taps.txt").string());
  ASSERT_TRUE(app.waitFor("\"event\":\"frame\",\"frame\":1"));
  // Grown to full size (the decision prompt's voice follows its narration).
  ASSERT_TRUE(app.waitFor("\"clip\":\"s3_f1\""));
  const std::string window = app.window();
  ASSERT_FALSE(window.empty());
  // Choice B: the right one of the two above, beside the picture, at the
  // frame's (565, 95).
  ASSERT_TRUE(click(window, shape.x(-110 + 565), shape.y(76 + 95)));
  EXPECT_TRUE(app.waitFor("\"clip\":\"s3_choice_b\""));
  EXPECT_TRUE(app.waitFor("\"event\":\"frame\",\"frame\":2"));
  EXPECT_TRUE(app.waitFor("\"node\":\"Story/StoryRoot/Strip/Branch_B\""));
}

// A writer watching a story: the script changes while the child is in a
// branch, and the story comes back there with the new line.
TEST(WindowTest, AWatchedStoryIsBuiltAgainAndOpensAtTheFrameItShowed) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  const std::filesystem::path content = dir.path() / "content";
  mirrorContent(NUKO_CONTENT_DIR, content, {"stories"});
  std::filesystem::copy(std::filesystem::path(NUKO_CONTENT_DIR) / "stories", content / "stories");
  std::ofstream(dir.path() / "taps.txt") << "3 tap Story/StoryRoot/Strip/F1/Replay\n"
                                         << "8 tap Story/StoryRoot/Strip/F1/Choice_B\n";
  const std::filesystem::path script = content / "stories/story3.story";
  OpenApp app(dir, "--watch " + script.string() + " --input " + (dir.path() / "taps.txt").string(),
              content.string());
  ASSERT_TRUE(app.waitFor("\"event\":\"frame\",\"frame\":2"));
  ASSERT_TRUE(app.waitFor("\"node\":\"Story/StoryRoot/Strip/Branch_B\""));
  const std::string before = "A rainbow shines over the clouds.";
  std::ifstream in(script);
  std::string text(std::istreambuf_iterator<char>(in), {});
  ASSERT_NE(text.find(before), std::string::npos);
  text.replace(text.find(before), before.size(), "A rainbow glows over the clouds.");
  std::ofstream(script) << text;
  ASSERT_TRUE(app.waitFor("\"event\":\"story rebuilt\",\"scene\":3"));
  EXPECT_TRUE(app.waitFor("\"event\":\"frame\",\"frame\":2", 2));
  EXPECT_TRUE(app.waitFor("A rainbow glows over the clouds."));
}

TEST(WindowTest, AParentReachesTheRightAnswerOfEveryDrawAndTheBackKeyClosesOneLayerAtATime) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  OpenApp app(dir, "--screen 1280x800");
  ASSERT_TRUE(app.waitFor(kMainReady));
  const std::string window = app.window();
  ASSERT_FALSE(window.empty());
  // The 1080-unit canvas on 800 pixels; the grown-ups' button in the
  // bottom-right corner, the answers 260 units apart, 120 below the middle.
  const float k = 800.0f / 1080;
  const int gateX = static_cast<int>(1280 - 104 * k), gateY = static_cast<int>(800 - 104 * k);
  const std::string shown = "\"event\":\"shown\",\"node\":\"Main/Parental\"";
  const std::string opened = "\"phase\":\"settings\",\"open\":true";
  const std::string closed = "\"phase\":\"settings\",\"open\":false";
  // The back key on the gate closes it, and the app goes on.
  ASSERT_TRUE(clickAndSee(app, window, gateX, gateY, shown));
  pressBack(window);
  ASSERT_TRUE(app.waitFor("\"event\":\"gate\",\"closed\":\"back\""));
  for (size_t draw = 1; draw <= 20; ++draw) {
    SCOPED_TRACE(draw);
    ASSERT_TRUE(click(window, gateX, gateY));
    ASSERT_TRUE(app.waitFor(shown, draw + 1));
    auto texts = lastTexts(app.trace());
    int a = 0, b = 0;
    char op = 0;
    ASSERT_EQ(std::sscanf(texts["Main/Parental/Question"].c_str(), "%d %c %d", &a, &op, &b), 3);
    const std::string right = std::to_string(op == '+' ? a + b : a - b);
    int index = -1;
    for (int i = 0; i < 3; ++i) {
      if (texts["Main/Parental/Answer" + std::to_string(i) + "/Label"] == right) index = i;
    }
    ASSERT_GE(index, 0) << "the right answer is on a button";
    ASSERT_TRUE(click(window, static_cast<int>(640 + (-260 + 260 * index) * k),
                      static_cast<int>(400 + 120 * k)));
    ASSERT_TRUE(app.waitFor(opened, draw));
    // The back key on the bedtime panel closes it (and only it).
    pressBack(window);
    ASSERT_TRUE(app.waitFor(closed, draw));
  }
  // Never ended: the gate still opens.
  ASSERT_TRUE(click(window, gateX, gateY));
  EXPECT_TRUE(app.waitFor(shown, 22));
}

TEST(WindowTest, TurnedOnItsSideMidStoryTheCurrentFrameStaysFullAndTouchable) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  std::ofstream(dir.path() / "taps.txt") << "1 tap Main/Nuko\n3 tap Main/Dreams/Clouds/Story2\n";
  OpenApp app(dir, "--screen 540x960 --input " + (dir.path() / "taps.txt").string());
  ASSERT_TRUE(app.waitFor("\"event\":\"frame\",\"frame\":0"));
  const std::string window = app.window();
  ASSERT_FALSE(window.empty());
  // Turned on its side where the whole window stays on the display.
  ASSERT_EQ(run("xdotool windowmove " + window + " 0 0 windowsize " + window + " 1280 800"), 0);
  ASSERT_TRUE(app.waitFor("\"event\":\"window resized\",\"width\":1280,\"height\":800"));
  const Shape turned{1280, 800};
  // Clicked where the way on stands once the layout has followed.
  EXPECT_TRUE(
      clickAndSee(app, window, turned.x(410), turned.y(76), "\"event\":\"frame\",\"frame\":1"));
}

TEST(WindowTest, WhenTheEveningIsOverTheNightDarkensTheScreen) {
  if (!hasDisplay()) GTEST_SKIP() << kNoDisplay;
  TempDir dir;
  auto day = dir.path() / "before.png", night = dir.path() / "night.png";
  // One story is the evening: back on the main screen (at about 61 s) the
  // night falls over 30 s; the app ends once Nuko sleeps.
  ASSERT_EQ(
      run(kEnv + NUKO_BINARY + " play --window --unpaced --quiet --story 2 --screen 540x960 " +
          "--bedtime-stories 1 --content " + NUKO_CONTENT_DIR + " --data-dir " +
          dir.path().string() + " --max-seconds 150 --screenshot " + day.string() +
          " --at 2 --screenshot " + night.string() + " --at 90"),
      0);
  Picture before(day), after(night);
  ASSERT_TRUE(before.ok() && after.ok());
  auto brightness = [](const Picture& p) {
    double sum = 0;
    for (int y = 0; y < p.height(); y += 2) {
      for (int x = 0; x < p.width(); x += 2) {
        const uint32_t c = p.at(x, y);
        sum += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
      }
    }
    return sum / ((p.width() / 2) * (p.height() / 2) * 3.0);
  };
  EXPECT_LT(brightness(after), brightness(before) / 5)
      << brightness(after) << " " << brightness(before);
}

TEST(WindowTest, WithoutADisplayOpenSaysSoAndEndsWithStatusTwo) {
  TempDir dir;
  std::string out = output("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(NUKO_BINARY) +
                           " open --content " + NUKO_CONTENT_DIR + " --data-dir " +
                           (dir.path() / "data").string() + " 2>&1; echo status=$?");
  EXPECT_NE(out.find("no display"), std::string::npos) << out;
  EXPECT_NE(out.find("nuko play"), std::string::npos) << out;
  EXPECT_NE(out.find("status=2"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data")) << "nothing else changes";
}

}  // namespace
}  // namespace nuko::test
