// `nuko shots`: what its checks find on screens drawn off screen by the
// window's drawer, each fixture screen with one planted fault, and on the
// demo in every language.

#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include "host/window/ShotCamera.h"
#include "host/window/ShotChecks.h"
#include "host/window/ShotsRun.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

const std::string kFixture = std::string(NUKO_TEST_DATA) + "/shots";

// A fixture scene opened in a runtime of its own, drawn at a window shape.
struct FixtureScreen {
  std::unique_ptr<Runtime> rt;
  std::unique_ptr<ShotCamera> camera;

  FixtureScreen(int scene, int width, int height) {
    RuntimeOptions o;
    o.contentDir = kFixture;
    rt = std::make_unique<Runtime>(o);
    rt->log().setEcho(false);
    camera = std::make_unique<ShotCamera>(*rt, width, height);
    EXPECT_TRUE(camera->ok()) << camera->error();
    EXPECT_TRUE(rt->openScene(scene));
    rt->runFor(3);  // a story's current frame has grown to full size
  }
  std::multiset<std::string> kinds(bool storyFrame = false) {
    std::multiset<std::string> out;
    for (const ShotFinding& f : checkShot(*rt, camera->draw(), storyFrame)) out.insert(f.kind);
    return out;
  }
};

struct PlantedFault {
  int scene;
  const char* name;
  int width, height;
  std::multiset<std::string> expected;
  bool storyFrame = false;
};

TEST(ShotsTest, EachPlantedFaultIsFoundAndNothingElse) {
  using namespace shotkind;
  const std::vector<PlantedFault> cases{
      {0, "clean", 540, 960, {}},
      {0, "clean, on its side", 960, 540, {}},
      {1, "text-outside-box", 540, 960, {kTextOutsideBox}},
      // Letters off the see-through corner of the round picture they stand on.
      {18, "text-off-panel", 540, 960, {kTextOutsideBox}},
      {2, "text-outside-window", 540, 960, {kTextOutsideWindow}},
      {3, "text-lines", 540, 960, {kTextLines}},
      {4, "text-breaks", 540, 960, {kTextBreaks}},
      {5, "text-over-text", 540, 960, {kTextOverText}},
      {6, "text-over-control", 540, 960, {kTextOverControl}},
      {7, "text-over-character", 540, 960, {kTextOverCharacter}},
      {8, "control-outside", 540, 960, {kControlOutside}},
      // A button drawn as nothing but its label still takes presses there.
      {19, "control-undrawn-outside", 540, 960, {kControlOutside}},
      {9, "control-small", 540, 960, {kControlSmall}},
      // What a mask cuts off, drawn or not, is neither seen nor touched.
      {20, "control-masked", 540, 960, {}},
      // A panel over the screen hides the controls, the character and the
      // texts under it; a veil a child sees through does not.
      {21, "control-under-panel", 540, 960, {}},
      {22, "control-under-veil", 540, 960, {kControlNoTouch}},
      // A small cover doing what its frame does is part of the frame's target;
      // one that does something else is a control of its own.
      {23, "control-part-of-frame", 540, 960, {}},
      {24, "control-small-on-frame", 540, 960, {kControlSmall}},
      {10, "control-covered", 540, 960, {kControlCovered}},
      {11, "control-no-touch", 540, 960, {kControlNoTouch}},
      // A picture drawn out of its shape is no finding where its scene lets it
      // stretch (and the drawer keeps every other picture's shape).
      {12, "stretched", 540, 960, {}},
      {13, "outside-design", 960, 540, {kOutsideDesign}},
      {15, "story-view-small", 540, 960, {kViewSmall}, true},
      {16, "story-picture-small", 960, 540, {kPictureSmall}, true},
      {17, "subtitle-small", 540, 960, {kSubtitleSmall}, true},
  };
  for (const PlantedFault& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureScreen screen(c.scene, c.width, c.height);
    EXPECT_EQ(screen.kinds(c.storyFrame), c.expected);
  }
}

TEST(ShotsTest, APanelThatOpensUnseenIsNoChange) {
  FixtureScreen screen(14, 540, 960);
  screen.camera->draw();
  const ShotPixels before = screen.camera->pixels();
  // The night: an image of a colour wholly see-through.
  screen.rt->find("Screen/Night")->setActive(true);
  screen.rt->runFrame();
  EXPECT_TRUE(screen.kinds().empty());
  const auto found = checkChange(before, screen.camera->pixels());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->kind, shotkind::kNoChange);
  // A change that is seen is no finding.
  screen.rt->find("Screen/Play")->setActive(false);
  screen.rt->runFrame();
  screen.camera->draw();
  EXPECT_FALSE(checkChange(before, screen.camera->pixels()).has_value());
}

}  // namespace
}  // namespace nuko::test

namespace nuko::test {
namespace {

// The demo is clean: every finding fails the test. (Before the layout that
// fills the screen it had the faults listed below; with this false the test
// checks only that none of them is found.)
constexpr bool kDemoIsClean = true;

// The demo's routes that show every screen the faults were seen on: the
// main screen and the grown-ups' corner, story 2 (its video and play tiles),
// the first path of story 4 (its last frame) and its wake-up question, in
// every language and three shapes.
struct DemoRun {
  std::vector<ShotRoute> routes;
  std::vector<ShotJob> jobs;
  std::vector<ShotJobResult> results;

  DemoRun(const std::vector<ShotShape>& shapes, unsigned threads,
          std::vector<std::string> languages = {}) {
    std::string error;
    std::vector<std::string> table;
    auto all = findShotRoutes(NUKO_CONTENT_DIR, {}, table, error);
    EXPECT_TRUE(all.has_value()) << error;
    if (!all) return;
    for (const ShotRoute& r : *all) {
      const bool story4First = r.story == 4 && r.kind == ShotRoute::Kind::Story && r.ownsAfter == 0;
      if (r.kind == ShotRoute::Kind::Main || (r.story == 2 && r.kind == ShotRoute::Kind::Story) ||
          story4First || (r.story == 4 && r.kind == ShotRoute::Kind::WakeUp))
        routes.push_back(r);
    }
    if (languages.empty()) languages = table;
    for (const std::string& lang : languages) {
      for (const ShotShape& shape : shapes) {
        for (const ShotRoute& route : routes) jobs.push_back({&route, lang, shape});
      }
    }
    results = shootAll(NUKO_CONTENT_DIR, jobs, "", threads, nullptr);
  }

  // "language|shape|screen|picture" of every screen, in order, the picture
  // as a hash of its small copy.
  std::vector<std::string> screens() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < jobs.size(); ++i) {
      for (const ShotScreen& s : results[i].screens) {
        const auto& rgb = s.thumbnail.rgb;
        const std::string bytes(reinterpret_cast<const char*>(rgb.data()),
                                rgb.size() * sizeof(rgb[0]));
        out.push_back(fmt::format("{}|{}|{}|{:x}", jobs[i].language, jobs[i].shape.name(), s.name,
                                  std::hash<std::string>{}(bytes)));
      }
    }
    return out;
  }

  // "kind|screen|language|shape|node" of every finding, in order.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < jobs.size(); ++i) {
      if (!results[i].failure.empty()) out.push_back("not reached|" + results[i].failure);
      for (const ShotScreen& s : results[i].screens) {
        for (const ShotFinding& f : s.findings) {
          out.push_back(f.kind + "|" + s.name + "|" + jobs[i].language + "|" +
                        jobs[i].shape.name() + "|" + f.node);
        }
      }
    }
    return out;
  }
};

bool anyRow(const std::vector<std::string>& rows, const std::vector<std::string>& parts) {
  return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
    return std::all_of(parts.begin(), parts.end(),
                       [&](const std::string& p) { return row.find(p) != std::string::npos; });
  });
}

TEST(ShotsTest, TheDemoInEveryLanguageAndThreeShapes) {
  DemoRun run({{540, 960}, {1280, 800}, {1920, 1080}}, std::thread::hardware_concurrency());
  const std::vector<std::string> rows = run.rows();
  std::map<std::string, int> counts;
  for (const std::string& row : rows) ++counts[row.substr(0, row.find('|'))];
  for (const auto& [kind, n] : counts) std::cout << fmt::format("{:>7}  {}\n", n, kind);
  EXPECT_EQ(counts.count(shotkind::kNotReached), 0u) << "every screen of every route is reached";
  if (kDemoIsClean) {
    EXPECT_TRUE(rows.empty()) << rows.front();
    return;
  }
  using namespace shotkind;
  // The faults seen in a real window before the layout followed the device,
  // each found by the tool then: none is found now.
  const std::vector<std::vector<std::string>> seen{
      // The story band is a small part of the window, its letters tiny.
      {kViewSmall, "story2", "540x960"},
      {kViewSmall, "story2", "1280x800"},
      {kSubtitleSmall, "story2", "540x960"},
      {kPictureSmall, "story2", "1280x800"},
      // The strip's other frames on the black bars, as play tiles no click takes.
      {kOutsideDesign, "story2", "1280x800", "Strip/F"},
      {kControlNoTouch, "story2", "1280x800", "Strip/F"},
      {kStretched, "story2", "Replay"},
      // The gate and the bedtime panel centred on the screen's corner.
      {kTextOutsideWindow, "|gate|", "Main/Parental"},
      {kTextOutsideWindow, "|bedtime|", "Main/BedtimeSettings"},
      // Their buttons (images without a picture, under their labels) off the window.
      {kControlOutside, "|gate|", "Main/Parental/Answer"},
      {kControlOutside, "|bedtime|", "Main/BedtimeSettings/Close"},
      // The night falls unseen.
      {kNoChange, "|night|"},
      // The night sky and the dreams cloud stretched over the portrait screen.
      {kStretched, "|main|", "Main/Background"},
      {kStretched, "|dreams|", "Main/Dreams/Clouds"},
      // The wake-up question: its labels run into Nuko and the buttons are small.
      {kTextOverCharacter, "story4 question", "|en|", "YesLabel"},
      {kTextOverCharacter, "story4 question", "|ja|", "YesLabel"},
      {kTextOverCharacter, "story4 question", "|tk|", "YesLabel"},
      {kTextOverCharacter, "story4 question", "|de|", "YesLabel"},
      {kControlSmall, "story4 question", "Popup/Yes"},
      // Story 4's last frame in Russian and French: four lines in a box of two.
      {kTextLines, "f5 last", "|ru|", "Subtitle"},
      {kTextLines, "f5 last", "|fr|", "Subtitle"},
      // The dream titles: the first letter off the cloud in Japanese, "せんちょうさ
      // / ん ヌコ", and Korean leaves "배" alone.
      {kTextOutsideBox, "|dreams|", "|ja|", "Story2/Title"},
      {kTextBreaks, "|dreams|", "|ja|", "Story4/Title"},
      {kTextBreaks, "|dreams|", "|ko|", "Story2/Title"},
  };
  for (const auto& parts : seen) {
    EXPECT_FALSE(anyRow(rows, parts)) << fmt::format("still found: {}", fmt::join(parts, " "));
  }
}

TEST(ShotsTest, TheFindingsDoNotDependOnTheNumberOfThreads) {
  const std::vector<ShotShape> shapes{{960, 540}};
  DemoRun one(shapes, 1, {"en", "ko"});
  DemoRun four(shapes, 4, {"en", "ko"});
  EXPECT_FALSE(one.screens().empty());
  EXPECT_EQ(one.screens(), four.screens());
  EXPECT_EQ(one.rows(), four.rows());
}

}  // namespace
}  // namespace nuko::test

namespace nuko::test {
namespace {

std::string runCommand(const std::string& cmd, int& status) {
  std::string out;
  if (FILE* p = popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int s = pclose(p);
    status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }
  return out;
}

TEST(ShotsTest, TheHeadlessNukoHandsTheCommandToTheWindowBuild) {
  TempDir dir;
  const std::string shots = std::string(NUKO_BINARY) + " shots " + NUKO_CONTENT_DIR;
  int status = 0;
  const std::string table = runCommand(
      shots + " --story 2 --language en --shape 960x540 --out " + dir.path().string(), status);
  EXPECT_TRUE(status == 0 || status == 1) << table;  // 1 only with findings
  EXPECT_NE(table.find("screens in 1 languages and 1 shapes"), std::string::npos) << table;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "en/960x540/story2-f0-first.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sheet-en-960x540.png"));
  // Bad options: one clear line each, and status 2.
  for (const std::string& bad : {std::string(" --shape 960by540"), std::string(" --language xx"),
                                 std::string(" --story 9"), std::string(" --out /proc/none")}) {
    SCOPED_TRACE(bad);
    const std::string said = runCommand(shots + bad, status);
    EXPECT_EQ(status, 2) << said;
    EXPECT_NE(said.find("nuko shots: "), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace nuko::test
