// What the compiler makes of a script's shape: where branches meet again,
// each branch goes on with the gathered frames, numbered after its own.

#include <gtest/gtest.h>

#include <map>

#include "script/ScriptParser.h"
#include "script/StoryCompiler.h"

namespace nuko::test {
namespace {

using Json = storylayout::Json;

// The scene of a script in English with every translation given.
Json compiled(const std::string& text) {
  // Parser and compiler share this list, so a slip in a test's own script is reported as well.
  std::vector<ScriptError> errors;
  StoryScript script = parseStoryScript(text, "g.story", errors);
  std::vector<ScriptTranslation> translations;
  for (const std::string& code : storyLanguages()) {
    if (code == "en") continue;
    ScriptTranslation t;
    t.language = code;
    // Each translation is a copy of the English line. The words do not matter here, only that no
    // id is lacking.
    for (const ScriptLine* line : scriptLines(script)) t.lines[line->id] = *line;
    translations.push_back(t);
  }
  StoryContent content;
  content.has = [](const std::string&) { return true; };
  auto story = compileStory(script, translations, "g", content, errors);
  // Reports every fault without stopping, so a broken script shows all of them in one run.
  for (const ScriptError& e : errors) ADD_FAILURE() << e.text();
  // Gives a null value, which is why the callers assert is_object() before they follow any pointer
  // into the scene.
  if (!story) return nullptr;
  // The first output is the scene; the second, read in the last test, is the bank of voices.
  return Json::parse(story->outputs[0].text);
}

// Finds a direct child by name, or gives nullptr. The pointer leads into `node`, so the scene has
// to outlive it.
const Json* child(const Json& node, const std::string& name) {
  for (const Json& c : node["children"]) {
    if (c["name"] == name) return &c;
  }
  return nullptr;
}

// Gives the first component of that kind, under the same terms as `child`.
const Json* component(const Json& node, const std::string& kind) {
  for (const Json& c : node["components"]) {
    if (c["kind"] == kind) return &c;
  }
  return nullptr;
}

// Each frame of a branch node: its name, text id, what a press on it once
// current calls (the end, or FramePressed again), and its number.
std::vector<std::string> framesOf(const Json& branch) {
  std::vector<std::string> out;
  for (const Json& f : branch["children"]) {
    const Json& def = *component(f, "FrameDefinition");
    // A frame with CurrentPressed tells there what a press does; any other leaves it to its
    // button's onClick. The call that counts is the first of the one list and the last of the
    // other, as chosen again below.
    const Json& press = def.contains("CurrentPressed")
                            ? def["CurrentPressed"]
                            : (*component(f, "ButtonControl"))["onClick"];
    // Builds one string per frame, such as "F1 g_l0 FramePressed 1", so that a failed comparison
    // shows the whole branch at once.
    out.push_back(f["name"].get<std::string>() + " " +
                  (*component(f, "TrString"))["strings"][0]["stringId"].get<std::string>() + " " +
                  (def.contains("CurrentPressed") ? press.front() : press.back())["method"]
                      .get<std::string>() +
                  " " + std::to_string(def["frameIndex"].get<int>()));
  }
  return out;
}

TEST(StoryCompiler, BranchesMeetAgainAtTheGather) {
  // Two branches of different length run into the same two closing frames, and a third stops at
  // `end`.
  const Json scene = compiled(
      "title: Meet #g_title\n"
      "Go? #g_f0\n"
      "  * Long. #g_long\n"
      "    One. #g_l0\n"
      "    Two. #g_l1\n"
      "  * Short. #g_short\n"
      "    Just one. #g_s0\n"
      "  * Home. #g_home\n"
      "    Home now. #g_h0\n"
      "    end\n"
      "Together again. #g_t0\n"
      "Good night. #g_t1\n");
  ASSERT_TRUE(scene.is_object());
  const Json& strip = *child(*child(scene["nodes"][0], "StoryRoot"), "Strip");
  // The gathered frames are repeated in each branch that reaches them, with the same text ids but
  // their own names and numbers. After two frames g_t0 is number 3 here; after one frame it is
  // number 2 in Branch_B. Only the last frame of a branch calls StoryEnd.
  EXPECT_EQ(framesOf(*child(strip, "Branch_A")),
            (std::vector<std::string>{"F1 g_l0 FramePressed 1", "F2 g_l1 FramePressed 2",
                                      "F3 g_t0 FramePressed 3", "F4 g_t1 StoryEnd 4"}));
  EXPECT_EQ(framesOf(*child(strip, "Branch_B")),
            (std::vector<std::string>{"F1 g_s0 FramePressed 1", "F2 g_t0 FramePressed 2",
                                      "F3 g_t1 StoryEnd 3"}));
  // `end` keeps the gathered frames out, so the branch has its single frame and that one closes
  // the story.
  EXPECT_EQ(framesOf(*child(strip, "Branch_C")), (std::vector<std::string>{"F1 g_h0 StoryEnd 1"}));
  // The tree's controller names every branch node, those this story lacks empty.
  const Json& teller = *component(strip, "StoryTelling");
  // The controller refers to a node by its path, so the node has to exist even when the story
  // gives it no frames.
  EXPECT_EQ(teller["Branch_C2"], "Story/StoryRoot/Strip/Branch_C2");
  ASSERT_NE(child(strip, "Branch_C2"), nullptr);
  EXPECT_TRUE((*child(strip, "Branch_C2"))["children"].empty());
}

TEST(StoryCompiler, AGatherInsideABranchFollowsBothOfItsChoices) {
  // "Both end here." is indented like "Which?", so it gathers the inner choices and stays within
  // A.
  const Json scene = compiled(
      "title: Meet #g_title\n"
      "Go? #g_f0\n"
      "  * A #g_a\n"
      "    Which? #g_a0\n"
      "      * One #g_1\n"
      "        one #g_10\n"
      "      * Two #g_2\n"
      "        two #g_20\n"
      "    Both end here. #g_ab\n"
      "  * B #g_b\n"
      "    b #g_b0\n");
  ASSERT_TRUE(scene.is_object());
  const Json& strip = *child(*child(scene["nodes"][0], "StoryRoot"), "Strip");
  // Numbers go on from the branch above: "Which?" is frame 1 of A, so the second choice's own
  // frame is 2 and the gathered one is 3, where the story ends.
  EXPECT_EQ(framesOf(*child(strip, "Branch_A2")),
            (std::vector<std::string>{"F2 g_20 FramePressed 2", "F3 g_ab StoryEnd 3"}));
}

TEST(StoryCompiler, ARecordedVoiceIsHeardInsteadOfTheMadeOne) {
  std::vector<ScriptError> errors;
  StoryScript script = parseStoryScript(
      "title: Voices #v_title\nOne. #v_f0\n  voice: recorded/en/one.wav\nTwo. #v_f1\n"
      "  voice: recorded/en/gone.wav\n",
      "v.story", errors);
  std::vector<ScriptTranslation> translations;
  for (const std::string& code : storyLanguages()) {
    if (code == "en") continue;
    std::vector<ScriptError> ignored;
    // Each language gives a recording for v_f0 and none for v_f1, so both ways of finding a voice
    // are met. The words are the same in all of them, since only the paths are looked at.
    translations.push_back(parseScriptTranslation(
        "v_title: V\nv_f0: Uno.\n  voice: recorded/" + code + "/uno.wav\nv_f1: Dos.\n",
        "v." + code + ".txt", code, ignored));
  }
  StoryContent content;
  content.has = [](const std::string& name) { return name != "recorded/en/gone.wav"; };
  EXPECT_FALSE(compileStory(script, translations, "v", content, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(), "v.story:5:10: voice not found: recorded/en/gone.wav");

  content.has = [](const std::string&) { return true; };
  // The fault of the first compile is still in the list; the second starts from an empty one.
  errors.clear();
  auto story = compileStory(script, translations, "v", content, errors);
  ASSERT_TRUE(story);
  const Json bank = Json::parse(story->outputs[1].text);
  std::map<std::string, std::string> heard;
  // Flattens the bank into "language id" keys, such as "ko v_f1", so each voice can be checked by
  // itself.
  for (const Json& language : bank["voicesCollection"]) {
    for (const Json& n : language["narrations"]) {
      heard[language["languageId"].get<std::string>() + " " + n["stringId"].get<std::string>()] =
          n["voice"];
    }
  }
  EXPECT_EQ(heard["en v_f0"], "recorded/en/one.wav");
  EXPECT_EQ(heard["ko v_f0"], "recorded/ko/uno.wav");
  // Without a recording the path is made from the language and the id.
  EXPECT_EQ(heard["ko v_f1"], "voice/ko/v_f1.wav");
}

}  // namespace
}  // namespace nuko::test
