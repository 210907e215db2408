// The checks of `nuko check` on small content folders made for each case.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "host/checks/ContentCheck.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using nlohmann::json;

// Each test gets a fixture object of its own, and with it a content folder that starts without
// files. The helpers write JSON into that folder, check() opens a runtime on it and returns the
// report, and messages() and says() turn the report into lines to search. Tests that loop over
// cases write the same file names again, so a case has to rewrite every file that differs from the
// case before it.
class ContentCheckTest : public ::testing::Test {
 protected:
  // Scene files by build index; each is {"nodes": ...}.
  void scenes(const std::map<int, json>& nodesByIndex) {
    // JSON object keys are strings, so build index 2 becomes the entry "2": "scenes/s2.json". The
    // indexes may have gaps, which the story button test uses by passing only 0 and 2.
    json manifest = {{"scenes", json::object()}};
    for (const auto& [index, nodes] : nodesByIndex) {
      std::string file = "scenes/s" + std::to_string(index) + ".json";
      manifest["scenes"][std::to_string(index)] = file;
      content.writeJson(file, {{"nodes", nodes}});
    }
    // The manifest is written last, once it names every scene file made in the loop.
    content.writeJson("manifest.json", manifest);
  }
  // Each id serves as its own translation, so no text is blank and a test varies only which ids a
  // language has. An empty id list still gives an empty array and not null.
  static json language(const char* code, std::vector<const char*> ids) {
    json t = json::array();
    for (const char* id : ids) t.push_back({{"stringId", id}, {"translation", id}});
    return {{"languageId", code}, {"translations", t}};
  }
  // A node whose only component shows the localized string with this id. In these braces a list
  // made up only of pairs that start with a string becomes a JSON object and other lists become
  // arrays, so "components" is an array holding one object.
  static json text(const char* name, const char* id) {
    return {{"name", name}, {"components", {{{"kind", "TrText"}, {"stringId", id}}}}};
  }
  // A new runtime is made on each call, so it reads the files as they stand now. The report is
  // returned by value and is read after the runtime is gone.
  CheckReport check() {
    Runtime rt{{content.path()}};
    return checkContent(rt);
  }
  // Findings of one level as "where: message" lines, in the order of the report. Joining both
  // parts lets a test search for the place and for the wording in the same way.
  static std::vector<std::string> messages(const CheckReport& r, CheckFinding::Level level) {
    std::vector<std::string> out;
    for (const CheckFinding& f : r.findings()) {
      if (f.level == level) out.push_back(f.where + ": " + f.message);
    }
    return out;
  }
  // True when a single line holds the whole part. With no lines it is false, so an EXPECT_FALSE on
  // it also holds for an empty report.
  static bool says(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  TempDir content;
};

// One scene shows "hello" and "bye". French has only "hello", so its missing "bye" is an error
// with or without a narration. German has neither text: that is a warning while no narration bank
// lists German, and an error once one does. Spanish has both and must not appear among the errors.
TEST_F(ContentCheckTest, AMissingTranslationIsAnErrorWhereTheLanguageIsOfferedElseAWarning) {
  struct Case {
    const char* what;
    std::vector<const char*> narrated;  // languages a narration bank speaks
    bool frError, deError;
  };
  const Case cases[] = {
      {"no narration", {}, true, false},
      {"German narration", {"de"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // French translates the scene's other text; German translates nothing.
    content.writeJson(
        "resources/languages.json",
        {{"kind", "TranslationData"},
         {"OriginalText", language("en", {"hello", "bye"})},
         {"Languages",
          {language("es", {"hello", "bye"}), language("fr", {"hello"}), language("de", {})}}});
    // The bank is written in both cases, with an empty voice list in the first, so the cases
    // differ only in the languages it lists. A language entry without narrations is enough to make
    // the German gaps errors.
    json bank = {{"kind", "TrSoundsData"}, {"voicesCollection", json::array()}};
    for (const char* code : c.narrated)
      bank["voicesCollection"].push_back({{"languageId", code}, {"narrations", json::array()}});
    content.writeJson("data/voices.json", bank);
    json nodes = {text("Hello", "hello"), text("Bye", "bye")};
    // The component names its bank without the file ending: "data/voices" stands for the
    // data/voices.json written above.
    nodes.push_back({{"name", "Voice"},
                     {"components", {{{"kind", "UITrSound"}, {"soundData", "data/voices"}}}}});
    scenes({{0, nodes}});
    CheckReport r = check();
    auto errors = messages(r, CheckFinding::Level::Error);
    auto warnings = messages(r, CheckFinding::Level::Warning);
    // Comparing with a bool lets one line demand the message in one case and its absence in
    // another.
    EXPECT_EQ(says(errors, "\"bye\" has no \"fr\" translation"), c.frError)
        << testing::PrintToString(errors);
    EXPECT_EQ(says(errors, "\"hello\" has no \"de\" translation"), c.deError)
        << testing::PrintToString(errors);
    // The German finding must move between the levels and not vanish: where it is no error it has
    // to be among the warnings, and where it is an error it must not be repeated there.
    EXPECT_EQ(says(warnings, "\"hello\" has no \"de\" translation"), !c.deError)
        << testing::PrintToString(warnings);
    EXPECT_FALSE(says(errors, "\"es\""));
  }
}

// No resources/languages.json is written here. The only component is a plain TextLabel, so the
// absent table must not count as an error.
TEST_F(ContentCheckTest, ContentWithoutLocalizedComponentsNeedsNoTranslationTable) {
  // json::array states that the scene has a list of nodes even though there is just one, and
  // leaves nothing to how nested braces are read.
  scenes({{0, json::array({{{"name", "Plain"}, {"components", {{{"kind", "TextLabel"}}}}}})}});
  CheckReport r = check();
  EXPECT_EQ(r.errors(), 0u) << testing::PrintToString(messages(r, CheckFinding::Level::Error));
}

// The button in scene 0 opens build index 2, which the manifest lists but whose file names an
// unknown component kind. Two errors are wanted: one for the broken file itself and one for the
// button that leads to it.
TEST_F(ContentCheckTest, AStoryButtonToAScenThatFailedToLoadSaysSo) {
  json button = {
      {"name", "Story"},
      {"components",
       {{{"kind", "MainStory"}},
        {{"kind", "ButtonControl"},
         {"onClick",
          {{{"target", "Story"}, {"kind", "MainStory"}, {"method", "LoadStory"}, {"arg", 2}}}}}}}};
  scenes({{0, json::array({button})},
          {2, json::array({{{"name", "Broken"}, {"components", {{{"kind", "NoSuchKind"}}}}}})}});
  CheckReport r = check();
  auto errors = messages(r, CheckFinding::Level::Error);
  EXPECT_TRUE(says(errors, "scenes/s2.json")) << testing::PrintToString(errors);
  EXPECT_TRUE(says(errors, "opens build index 2, whose scene scenes/s2.json failed to load"))
      << testing::PrintToString(errors);
  // Index 2 is in the manifest, so the button's error must not claim otherwise. That wording would
  // send the reader to the manifest when the fault is in the scene file.
  EXPECT_FALSE(says(errors, "no scene in the manifest")) << testing::PrintToString(errors);
}

// A cue calls a method by name with an optional argument, as a button binding does. The cases are
// one sound cue, a misspelt method, an argument of the wrong type and a missing argument.
TEST_F(ContentCheckTest, AnimationCuesAreCheckedLikeEventBindings) {
  struct Case {
    json cue;
    const char* says;  // nothing: the cue is sound
  };
  // The sound cue comes first and shows that the graph and the scene are fine by themselves, so
  // the error in each later case comes from its cue. The last case expects the state and the time,
  // 0.25 s, since a cue has no node path inside the graph file.
  const Case cases[] = {
      {{{"time", 0.5}, {"method", "setText"}, {"arg", "hi"}}, nullptr},
      {{{"time", 0.5}, {"method", "setTxet"}, {"arg", "hi"}}, "\"setTxet\" taking (string)"},
      {{{"time", 0.5}, {"method", "setText"}, {"arg", 3}}, "\"setText\" taking (int)"},
      {{{"time", 0.25}, {"method", "setText"}}, "state \"Talk\" at 0.25 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue.dump());
    content.writeJson("animations/talk.json",
                      {{"kind", "AnimationGraph"},
                       {"states", {{{"name", "Talk"}, {"length", 1}, {"cues", {c.cue}}}}}});
    // The controller and the TextLabel sit on the same node, and setText is looked for there. The
    // graph is named without its .json ending.
    scenes({{0, json::array(
                    {{{"name", "Talker"},
                      {"components",
                       {{{"kind", "TextLabel"}},
                        {{"kind", "AnimationController"}, {"Graph", "animations/talk"}}}}}})}});
    CheckReport r = check();
    auto errors = messages(r, CheckFinding::Level::Error);
    if (!c.says) {
      EXPECT_EQ(r.errors(), 0u) << testing::PrintToString(errors);
    } else {
      // This has to stop the test when it fails, because the lines below read errors[0].
      ASSERT_EQ(r.errors(), 1u) << testing::PrintToString(errors);
      EXPECT_TRUE(says(errors, c.says)) << errors[0];
      // The fault lies in the graph file, yet the message must also name the node that plays it.
      EXPECT_TRUE(says(errors, "Talker")) << errors[0];
    }
  }
}

// One check has to list all the faults of a scene file and not stop at the first. Each case plants
// two or three faults in different nodes and expects exactly that many errors, each with the path
// of its node.
TEST_F(ContentCheckTest, EveryProblemOfASceneFileIsReportedWithItsNodePath) {
  auto image = [](const char* name, const char* sprite) {
    return json{{"name", name}, {"components", {{{"kind", "ImageView"}, {"sprite", sprite}}}}};
  };
  // The binding is passed in as JSON, so a case can misname its target or its method, or give a
  // wrong argument.
  auto button = [](const char* name, json binding) {
    return json{{"name", name},
                {"components", {{{"kind", "ButtonControl"}, {"onClick", {binding}}}}}};
  };
  struct Case {
    const char* what;
    json nodes;
    std::vector<std::pair<const char*, const char*>> errors;  // node path, message part
  };
  // In the last case C targets A, whose own component has an unknown field. C must still be
  // reported for its setText call, so a fault in one node does not hide a fault in another that
  // refers to it.
  const Case cases[] = {
      {"two missing pictures",
       json::array(
           {{{"name", "Root"},
             {"children",
              {image("Night", "pictures/gone_night"), image("Day", "pictures/gone_day")}}}}),
       {{"Root/Night", "pictures/gone_night"}, {"Root/Day", "pictures/gone_day"}}},
      {"two bad bindings",
       json::array(
           {{{"name", "Menu"},
             {"components", {{{"kind", "TextLabel"}}}},
             {"children",
              {button("Go", {{"target", "Nowhere"}, {"method", "setText"}}),
               button("Stop", {{"target", "Menu"}, {"method", "setTxet"}, {"arg", "x"}})}}}}),
       {{"Menu/Go", "no node at \"Nowhere\""}, {"Menu/Stop", "\"setTxet\""}}},
      {"a bad field, an unknown kind and a bad binding",
       json::array({{{"name", "A"}, {"components", {{{"kind", "TextLabel"}, {"colour", 1}}}}},
                    {{"name", "B"}, {"components", {{{"kind", "NoSuchKind"}}}}},
                    button("C", {{"target", "A"}, {"method", "setText"}, {"arg", 3}})}),
       {{"A", "no field \"colour\""}, {"B", "\"NoSuchKind\""}, {"C", "setText"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scenes({{0, c.nodes}});
    CheckReport r = check();
    auto errors = messages(r, CheckFinding::Level::Error);
    // The exact count also rules out follow-on errors, such as a second message caused by the
    // first fault.
    EXPECT_EQ(r.errors(), c.errors.size()) << testing::PrintToString(errors);
    for (const auto& [node, part] : c.errors) {
      bool found = false;
      for (const std::string& e : errors) {
        // File, node path and wording must all be in the same message; separate searches could
        // each be satisfied by a different one. The closing quote after the node keeps "Menu" from
        // matching "Menu/Go".
        found = found || (e.find("scenes/s0.json: /nodes/") != std::string::npos &&
                          e.find("node \"" + std::string(node) + "\"") != std::string::npos &&
                          e.find(part) != std::string::npos);
      }
      EXPECT_TRUE(found) << node << ": " << part << " in " << testing::PrintToString(errors);
    }
  }
}

// The demo is mirrored without two of its pictures. Story 2 shows both, so its file must give two
// errors, one at the Night node and one at the Day node.
TEST_F(ContentCheckTest, TwoDeletedPicturesOfTheDemoGiveTwoErrorsInEachSceneThatShowsThem) {
  mirrorContent(NUKO_CONTENT_DIR, content.path(), {"pictures/bg_night.png", "pictures/bg_day.png"});
  CheckReport r = check();
  auto errors = messages(r, CheckFinding::Level::Error);
  for (const char* node : {"Story/Night", "Story/Day"}) {
    bool found = false;
    for (const std::string& e : errors) {
      found = found || (e.starts_with("scenes/story2.json: /nodes/0/children/") &&
                        e.find(std::string("(node \"") + node + "\")") != std::string::npos);
    }
    EXPECT_TRUE(found) << node << " in " << testing::PrintToString(errors);
  }
  size_t story2 = 0;
  // The total is counted apart from the loop above, which would also pass if a picture were
  // reported twice.
  for (const std::string& e : errors) story2 += e.starts_with("scenes/story2.json") ? 1 : 0;
  EXPECT_EQ(story2, 2u) << testing::PrintToString(errors);
}

// What a child would miss, planted in a copy of the demo: the Italian line
// of story 3's frame 1 blanked, the German wake-up question blanked, a
// choice whose clicked no longer opens its branch, a French clip replaced
// by the German one. One error each, at its place; the demo has none.
TEST_F(ContentCheckTest, PlantedFaultsAChildWouldMissGiveOneErrorEach) {
  const std::filesystem::path demo = NUKO_CONTENT_DIR;
  if (!std::filesystem::exists(demo / "voice/de/s2_f1.wav")) GTEST_SKIP() << "content not built";
  {
    // The unchanged demo must have no errors, or the count of four below could include one that
    // was not planted.
    Runtime rt{{demo}};
    EXPECT_EQ(checkContent(rt).errors(), 0u);
  }
  // The faults are planted in the scenes and the table themselves, as in a
  // content made without story scripts (with them, each edit is also what
  // the scripts do not compile to: StoryScriptsCheckTest).
  mirrorContent(demo, content.path(), {"stories"});
  // The change is made to the demo's own document and written to the copy. The copy's file is
  // removed first because mirrored files are hard links, and writing through one would change the
  // demo itself.
  auto rewrite = [&](const std::string& file, auto&& change) {
    std::ifstream in(demo / file);
    json doc = json::parse(in);
    change(doc);
    std::filesystem::remove(content.path() / file);
    content.writeJson(file, doc);
  };
  rewrite("resources/languages.json", [](json& table) {
    for (auto& lang : table["Languages"]) {
      for (auto& e : lang["translations"]) {
        // Only the text is blanked and the entry stays, so the id is still found in the table.
        // This is a different fault from the missing translations of the first test.
        if ((lang["languageId"] == "it" && e["stringId"] == "s3_f1") ||
            (lang["languageId"] == "de" && e["stringId"] == "ui_wake_question"))
          e["translation"] = "";
      }
    }
  });
  rewrite("scenes/story3.json", [](json& scene) {
    // A std::function, since the lambda has to call itself to go down through the children.
    std::function<void(json&)> walk = [&](json& node) {
      if (node.value("name", "") != "Choice_B" || !node.contains("components")) {
        if (node.contains("children")) {
          for (auto& child : node["children"]) walk(child);
        }
        return;
      }
      for (auto& c : node["components"]) {
        if (c["kind"] != "SelectionClickedQuad") continue;
        // The bindings to keep go into a new array, as erasing from the list during the loop would
        // invalidate its iterators. Other actions of the choice remain, so clicked need not be
        // empty for the check to find that no branch opens.
        json kept = json::array();
        for (auto& b : c["clicked"]) {
          if (b["method"] != "OpenB") kept.push_back(b);
        }
        c["clicked"] = kept;
      }
      if (node.contains("children")) {
        for (auto& child : node["children"]) walk(child);
      }
    };
    for (auto& n : scene["nodes"]) walk(n);
  });
  // copy_file without options fails when the target exists, so the French clip is removed first.
  // That also parts the copy from the demo's file.
  std::filesystem::remove(content.path() / "voice/fr/s2_f1.wav");
  std::filesystem::copy_file(demo / "voice/de/s2_f1.wav", content.path() / "voice/fr/s2_f1.wav");

  auto errors = messages(check(), CheckFinding::Level::Error);
  // Four faults and four errors in total, so none of them may be reported at a second place.
  ASSERT_EQ(errors.size(), 4u) << testing::PrintToString(errors);
  for (const char* expected :
       {"string id \"s3_f1\" is blank in \"it\"",
        "string id \"ui_wake_question\" is blank in \"de\"",
        "scenes/story3.json: Story/StoryRoot/Strip/F1/Choice_B (SelectionClickedQuad): the "
        "choice's clicked opens no branch",
        "voice/clips.json: /fr/s2_f1.wav: the file is not the clip the content build made"}) {
    EXPECT_TRUE(says(errors, expected)) << expected << " in " << testing::PrintToString(errors);
  }
}

// The content is small enough to count by hand: two scenes, two bindings on one button, two cues
// in one state, one picture, and two texts that German translates only in part.
TEST_F(ContentCheckTest, TheSummaryCountsWhatWasChecked) {
  content.writeJson("resources/languages.json",
                    {{"kind", "TranslationData"},
                     {"OriginalText", language("en", {"hello", "bye"})},
                     {"Languages", {language("fr", {"hello", "bye"}), language("de", {"hello"})}}});
  content.writeJson("animations/talk.json",
                    {{"kind", "AnimationGraph"},
                     {"states",
                      {{{"name", "Talk"},
                        {"length", 1},
                        {"cues",
                         {{{"time", 0.25}, {"method", "setText"}, {"arg", "a"}},
                          {{"time", 0.5}, {"method", "setText"}, {"arg", "b"}}}}}}}});
  content.writeJson("sprites/moon.json", {{"size", {4, 4}}});
  json talker = {{"name", "Talker"},
                 {"components",
                  {{{"kind", "TextLabel"}},
                   {{"kind", "AnimationController"}, {"Graph", "animations/talk"}},
                   {{"kind", "ImageView"}, {"sprite", "sprites/moon"}},
                   {{"kind", "ButtonControl"},
                    {"onClick",
                     {{{"target", "Talker"}, {"method", "setText"}, {"arg", "x"}},
                      {{"target", "Talker"}, {"method", "setText"}, {"arg", "y"}}}}}}}};
  // The two texts are in separate scenes, and this matters. German lacks "bye", the only text of
  // scene 1, so it translates nothing there and the gap is no error. Both in one scene would be
  // the French case of the first test, which is an error.
  scenes(
      {{0, json::array({talker, text("Hello", "hello")})}, {1, json::array({text("Bye", "bye")})}});
  CheckReport r = check();
  EXPECT_EQ(r.errors(), 0u) << testing::PrintToString(messages(r, CheckFinding::Level::Error));
  const CheckSummary& s = r.summary();
  EXPECT_EQ(s.scenes, 2u);
  EXPECT_EQ(s.bindings, 2u);
  EXPECT_EQ(s.cues, 2u);
  EXPECT_EQ(s.pictures, 1u);
  // The whole map is compared, so a further language or a wrong count fails. German counts 1
  // because it has "hello" but not "bye".
  EXPECT_EQ(s.texts, (std::map<std::string, size_t>{{"en", 2}, {"fr", 2}, {"de", 1}}));
  auto lines = summaryLines(s);
  EXPECT_TRUE(says(lines, "checked 2 scene(s), 2 binding(s), 2 cue(s), 1 picture(s)"))
      << testing::PrintToString(lines);
  // The languages are printed in the order of their codes, not in the order of the table, where
  // English and French come before German.
  EXPECT_TRUE(says(lines, "texts per language: de 1, en 2, fr 2")) << testing::PrintToString(lines);
}

}  // namespace
}  // namespace nuko::test
