// `nuko walk` over the demo (every path, language and voice setting, with no
// finding) and over a small story with one planted fault of each kind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "support/TestContent.h"

namespace nuko::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Walked {
  int exitCode = -1;
  json summary;
  std::string errors;
};

Walked walk(const fs::path& content, const std::string& args, const TempDir& dir) {
  auto out = dir.path() / "summary.json";
  auto err = dir.path() / "err.txt";
  std::string cmd = std::string(NUKO_BINARY) + " walk " + content.string() + " --out " +
                    (dir.path() / "timelines").string() + " --json " + args + " >" + out.string() +
                    " 2>" + err.string();
  int status = std::system(cmd.c_str());
  Walked w;
  w.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out);
  w.summary = json::parse(in, nullptr, false);
  std::ifstream e(err);
  w.errors.assign(std::istreambuf_iterator<char>(e), {});
  // Failed here, with what it said, rather than on the first look into it.
  if (w.summary.is_discarded()) {
    ADD_FAILURE() << "nuko walk wrote no summary (exit " << w.exitCode << "):\n" << w.errors;
    w.summary = json::object({{"findings", json::array()}, {"paths", json::array()}});
  }
  return w;
}

bool frenchVoicesBuilt() {
  return fs::exists(fs::path(NUKO_CONTENT_DIR) / "voice/fr/iface_welcome.wav");
}

TEST(Walk, DemoHasNoFindingOnAnyPathLanguageOrVoice) {
  if (!frenchVoicesBuilt()) GTEST_SKIP() << "content not built (tools/build-content.py)";
  TempDir dir;
  Walked w = walk(NUKO_CONTENT_DIR, "", dir);
  ASSERT_EQ(w.exitCode, 0) << w.summary.dump(2).substr(0, 4000);
  EXPECT_TRUE(w.summary["findings"].empty()) << w.summary["findings"].dump(2).substr(0, 4000);
  // Story 2 is straight, story 3 has six endings, story 4 six orders of its
  // options, story 6 two ways that meet again; each in eleven languages with
  // the voice on and off.
  std::map<int, std::set<std::string>> paths;
  std::map<int, int> runs;
  for (const auto& p : w.summary["paths"]) {
    paths[p["story"]].insert(p["path"].get<std::string>());
    ++runs[p["story"]];
    EXPECT_TRUE(p["ended"].get<bool>()) << p.dump();
    EXPECT_TRUE(fs::exists(dir.path() / "timelines" / p["timeline"].get<std::string>()));
  }
  EXPECT_EQ(paths[2].size(), 1u);
  EXPECT_EQ(paths[3].size(), 6u);
  EXPECT_EQ(paths[4].size(), 6u);
  EXPECT_EQ(paths[6].size(), 2u);
  EXPECT_EQ(paths[7].size(), 4u);
  for (int story : {2, 3, 4, 6, 7}) EXPECT_EQ(runs[story], static_cast<int>(paths[story].size()) * 22);
  EXPECT_NE(w.errors.find("418/418 paths"), std::string::npos) << w.errors;
}

TEST(Walk, ResultDoesNotDependOnTheNumberOfThreads) {
  if (!frenchVoicesBuilt()) GTEST_SKIP() << "content not built (tools/build-content.py)";
  TempDir one, many;
  Walked a = walk(NUKO_CONTENT_DIR, "--story 4 --language fr --threads 1", one);
  Walked b = walk(NUKO_CONTENT_DIR, "--story 4 --language fr --threads 5", many);
  ASSERT_EQ(a.exitCode, 0);
  EXPECT_EQ(a.summary, b.summary);
  for (const auto& p : a.summary["paths"]) {
    std::string file = p["timeline"];
    std::ifstream x(one.path() / "timelines" / file), y(many.path() / "timelines" / file);
    std::string tx(std::istreambuf_iterator<char>(x), {}),
        ty(std::istreambuf_iterator<char>(y), {});
    EXPECT_FALSE(tx.empty());
    EXPECT_EQ(tx, ty) << file;
  }
}

json readJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

json* findNode(json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (auto& c : node["children"]) {
    if (json* found = findNode(c, name)) return found;
  }
  return nullptr;
}

// The demo's story 2 with four faults: frame 1's line is not translated into
// French, frame 2 has no French voice, a frame 9 nothing leads to, and a last
// frame whose press does nothing (the story never ends).
void makeFaultyStory(const fs::path& to) {
  const fs::path demo = NUKO_CONTENT_DIR;
  // Hard links, not symbolic ones: links that leave the content folder are
  // refused. Each file changed below is removed first, never written through.
  mirrorContent(demo, to, {});
  auto replace = [&](const std::string& file, const json& doc) {
    fs::remove(to / file);
    std::ofstream(to / file) << doc.dump(1);
  };
  replace("manifest.json", json{{"scenes",
                                 {{"0", "scenes/launch.json"},
                                  {"1", "scenes/main.json"},
                                  {"2", "scenes/story2.json"},
                                  {"5", "scenes/loading.json"}}}});

  json languages = readJson(demo / "resources/languages.json");
  for (auto& lang : languages["Languages"]) {
    if (lang["languageId"] != "fr") continue;
    auto& t = lang["translations"];
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i]["stringId"] == "s2_f1") t.erase(i--);
    }
  }
  replace("resources/languages.json", languages);

  json voices = readJson(demo / "data/story2_voices.json");
  for (auto& lang : voices["voicesCollection"]) {
    if (lang["languageId"] != "fr") continue;
    auto& n = lang["narrations"];
    for (size_t i = 0; i < n.size(); ++i) {
      if (n[i]["stringId"] == "s2_f2") n.erase(i--);
    }
  }
  replace("data/story2_voices.json", voices);

  json scene = readJson(demo / "scenes/story2.json");
  json* strip = findNode(scene["nodes"][0], "Strip");
  json* last = findNode(*strip, "F6");
  ASSERT_TRUE(strip && last);
  std::string copy = last->dump();
  for (auto& c : (*last)["components"]) {
    if (c["kind"] == "ButtonControl") c["onClick"] = json::array();
  }
  for (size_t at; (at = copy.find("Strip/F6")) != std::string::npos;)
    copy.replace(at, 8, "Strip/F9");
  json unreached = json::parse(copy);
  unreached["name"] = "F9";
  for (auto& c : unreached["components"]) {
    if (c["kind"] == "FrameDefinition") c["frameIndex"] = 9;
  }
  (*strip)["children"].push_back(unreached);
  replace("scenes/story2.json", scene);
}

TEST(Walk, PlantedFaultsGiveExactlyTheirFindings) {
  if (!frenchVoicesBuilt()) GTEST_SKIP() << "content not built (tools/build-content.py)";
  TempDir dir;
  makeFaultyStory(dir.path() / "content");
  Walked w = walk(dir.path() / "content", "--language fr --voice on", dir);
  ASSERT_EQ(w.exitCode, 1) << w.errors;
  std::multiset<std::pair<std::string, std::string>> found;
  for (const auto& f : w.summary["findings"]) {
    EXPECT_EQ(f["story"], 2);
    found.insert({f["kind"].get<std::string>(), f["node"].get<std::string>()});
  }
  std::multiset<std::pair<std::string, std::string>> expected{
      {"untranslated", "Story/StoryRoot/Strip/F1"},
      {"silent frame", "Story/StoryRoot/Strip/F2"},
      {"unreached frame", "Story/StoryRoot/Strip/F9"},
      {"stuck", ""},
  };
  EXPECT_EQ(found, expected) << w.summary["findings"].dump(2);
}

json* componentOf(json& node, const std::string& kind) {
  for (auto& c : node["components"]) {
    if (c["kind"] == kind) return &c;
  }
  return nullptr;
}

// Faults a child hears, planted in the main screen and stories 2 and 3: the
// dreams panel's voice played whatever the setting; story 2's French clip of
// frame 3 deleted, frame 1's narrator speaking as the story opens (over
// frame 0, and with the voice off); in story 3 the first choice calls the
// decision prompt as it is touched, and the second opens no branch.
void makeVoiceFaults(const fs::path& to) {
  const fs::path demo = NUKO_CONTENT_DIR;
  mirrorContent(demo, to, {"voice/fr/s2_f3.wav"});
  auto replace = [&](const std::string& file, const json& doc) {
    fs::remove(to / file);
    std::ofstream(to / file) << doc.dump(1);
  };
  // The dreams panel's voice bound straight to its narrator again.
  json main = readJson(demo / "scenes/main.json");
  json* clouds = findNode(main["nodes"][0], "Clouds");
  ASSERT_TRUE(clouds);
  json dreamVoice = {{"target", "Main/Dreams/Voice"}, {"kind", "UITrSound"}, {"method", "Play"}};
  (*componentOf(*clouds, "UIPositionTween"))["OnCompleted"] = json::array();
  (*componentOf(*clouds, "UIPositionTween"))["OnCompleted"].push_back(dreamVoice);
  replace("scenes/main.json", main);

  json story2 = readJson(demo / "scenes/story2.json");
  json* f1 = findNode(story2["nodes"][0], "F1");
  ASSERT_TRUE(f1);
  (*componentOf(*f1, "UITrSound"))["PlayOnStart"] = true;
  replace("scenes/story2.json", story2);

  json story3 = readJson(demo / "scenes/story3.json");
  json* a = findNode(story3["nodes"][0], "Choice_A");
  json* b = findNode(story3["nodes"][0], "Choice_B");
  ASSERT_TRUE(a && b);
  json prompt = {
      {"target", "Story/StoryRoot/Prompts/Choose"}, {"kind", "UITrSound"}, {"method", "Play"}};
  (*componentOf(*a, "SelectionClickedQuad"))["pre_audio"] = json::array();
  (*componentOf(*a, "SelectionClickedQuad"))["pre_audio"].push_back(prompt);
  json& clicked = (*componentOf(*b, "SelectionClickedQuad"))["clicked"];
  for (size_t k = 0; k < clicked.size(); ++k) {
    if (clicked[k]["method"] == "OpenB") clicked.erase(k--);
  }
  replace("scenes/story3.json", story3);
}

TEST(Walk, PlantedVoiceFaultsGiveOneFindingEachWithTheirPlace) {
  if (!frenchVoicesBuilt()) GTEST_SKIP() << "content not built (tools/build-content.py)";
  TempDir dir;
  makeVoiceFaults(dir.path() / "content");
  using Found = std::multiset<std::tuple<std::string, std::string, std::string, std::string>>;
  auto findings = [](const Walked& w) {
    Found found;
    for (const auto& f : w.summary["findings"])
      found.insert({f["kind"].get<std::string>(), f["node"].get<std::string>(),
                    f["path"].get<std::string>(), f["voice"].get<std::string>()});
    return found;
  };
  Walked two = walk(dir.path() / "content", "--story 2 --language fr", dir);
  ASSERT_EQ(two.exitCode, 1) << two.errors;
  EXPECT_EQ(findings(two),
            (Found{{"silent frame", "Story/StoryRoot/Strip/F3", "straight", "on"},
                   {"voices at once", "Story/StoryRoot/Strip/F0", "straight", "on"},
                   {"voice with the voice off", "Story/StoryRoot/Strip/F1", "straight", "off"},
                   {"voice with the voice off", "Main/Dreams/Voice", "straight", "off"}}))
      << two.summary["findings"].dump(2);

  TempDir dir3;
  Walked three = walk(dir.path() / "content", "--story 3 --language fr --voice on", dir3);
  ASSERT_EQ(three.exitCode, 1) << three.errors;
  // The dead choice once, and no path through it.
  EXPECT_EQ(
      findings(three),
      (Found{{"dead choice", "Story/StoryRoot/Strip/F1/Choice_B", "*", "*"},
             {"prompt after its choice", "Story/StoryRoot/Strip/F1", "Choice_A > Choice_1", "on"},
             {"prompt after its choice", "Story/StoryRoot/Strip/F1", "Choice_A > Choice_2", "on"}}))
      << three.summary["findings"].dump(2);
  EXPECT_EQ(three.summary["paths"].size(), 4u);
}

}  // namespace
}  // namespace nuko::test
