// Story scripts, good and bad, read by the parser and the compiler: each bad
// one gives every fault it has, with its file, line and column.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/ScriptParser.h"
#include "script/StoryCompiler.h"

namespace nuko::test {
namespace {

// Translations of every id of a script into every other language, less
// those named in `missing` ("ko:s9_f1").
std::vector<ScriptTranslation> translated(const StoryScript& script,
                                          const std::vector<std::string>& missing = {}) {
  // One entry per language other than the script's own, in the order of storyLanguages(). The
  // compiler tests in this document rely on that order too when they index a translation by
  // position.
  std::vector<ScriptTranslation> out;
  for (const std::string& code : storyLanguages()) {
    // The script's own language needs no translation: its text is already in the script.
    if (code == script.language) continue;
    ScriptTranslation t;
    t.language = code;
    // The file name comes back in the fault text. With code "ko" it is "s.story.ko", the name the
    // last case of the table expects in brackets.
    t.file = "s.story." + code;
    for (const ScriptLine* line : scriptLines(script)) {
      bool skip = false;
      // An entry of `missing` joins language and id, so "ko:s_f1" drops that one line from Korean
      // and leaves it in the other languages.
      for (const std::string& m : missing) skip |= m == code + ":" + line->id;
      if (!skip)
        t.lines[line->id] = ScriptLine{line->id, line->text + " (" + code + ")", {}, {}, {}};
    }
    out.push_back(t);
  }
  return out;
}

// Accepts any name, so a test about shape or ids gets no picture faults mixed into its list.
StoryContent everyPicture() {
  StoryContent c;
  c.has = [](const std::string&) { return true; };
  return c;
}

// Parser and compiler add to the same list, and the compiler runs even when the parser found
// faults, so a case sees the faults of both. The texts come back in the order they were added, not
// sorted by line: in "nothing after the end" 5:5 stands before 3:8.
std::vector<std::string> faults(const std::string& text, const StoryContent& content,
                                const std::vector<std::string>& missing = {}) {
  std::vector<ScriptError> errors;
  StoryScript script = parseStoryScript(text, "s.story", errors);
  compileStory(script, translated(script, missing), "s", content, errors);
  std::vector<std::string> out;
  for (const ScriptError& e : errors) out.push_back(e.text());
  return out;
}

// One script and the exact fault texts it must give. An empty `errors` means the script has to
// parse and compile without a fault.
struct ScriptCase {
  const char* name;
  std::string text;
  std::vector<std::string> errors;
  // Defaults to none, so only a case about a lacking translation has to name one.
  std::vector<std::string> missing = {};
};

const std::string kHead = "title: A Night #s_title\n";

TEST(ScriptParser, ScriptsAndTheirFaults) {
  // A fault does not stop the reading: the case with three bad lines expects three faults. One
  // mistake may also give two. In "nothing after the end" the frame below `end` is refused, which
  // leaves its choice without a frame, so "choice with no branch" follows. Keep the expected texts
  // in the order they are found.
  const std::vector<ScriptCase> cases = {
      {"a row of frames", kHead + "One. #s_f0\nTwo. #s_f1\n", {}},
      {"a tree of two levels",
       kHead + "Go? #s_f0\n  * Left. #s_l\n    Left we go. #s_l0\n"
               "      * Up. #s_lu\n        Up. #s_lu0\n      * Down. #s_ld\n        Down. #s_ld0\n"
               "  * Right. #s_r\n    Right we go. #s_r0\n",
       {}},
      {"every option once, then on",
       kHead + "Where? #s_f0\n  choose: all\n  * Sea. #s_a\n    Sea. #s_a0\n  * Hill. #s_b\n"
               "    Hill. #s_b0\n  * Wood. #s_c\n    Wood. #s_c0\nHome. #s_end\n",
       {}},
      {"comments, blank lines, CRLF and attributes",
       "# a comment\r\n" + kHead +
           "\r\nOne. #s_f0\r\n  picture: sprites/moon\r\n  video: v.mp4\r\n",
       {}},
      {"choice with no branch",
       kHead + "Go? #s_f0\n  * Left. #s_l\n  * Right. #s_r\n    Right. #s_r0\n",
       {"s.story:3:11: choice with no branch"}},
      {"a decision of one choice and one of four",
       kHead + "Go? #s_f0\n  * Left. #s_l\n    L. #s_l0\n",
       {"s.story:2:5: a decision has two or three choices; this one has 1"}},
      {"a line without an id, a bad id, a choice without one",
       kHead + "One. #s_f0\nTwo.\nThree. #S-3\n  * Left.\n",
       {"s.story:3:1: a line without an id: end it with \" #id\" (lower case letters, digits, _), "
        "or let nuko story ids add one",
        "s.story:4:8: the id \"#S-3\" is not lower case letters, digits and _",
        "s.story:5:3: a choice without an id (\"* The text #id\")"}},
      {"an attribute with an id",
       kHead + "One. #s_f0\n  picture: pictures/x #s_p\n",
       {"s.story:3:3: \"picture\" takes no id"}},
      {"an id used twice, an unknown attribute, tabs",
       kHead + "One. #s_f0\n  colour: red\n\tTwo. #s_f1\nTwo. #s_f0\n",
       {"s.story:3:3: unknown attribute \"colour\"", "s.story:4:1: indent with spaces, not tabs",
        "s.story:5:6: the id #s_f0 is used twice (first on line 2)"}},
      {"no title, a frame too deep",
       "One. #s_f0\n    Two. #s_f1\n",
       {"s.story:2:5: a frame indented below a frame: give it the indentation of the frame "
        "above, or make the line above it a choice (\"* ...\")",
        "s.story:1:1: the script has no title (\"title: The Story #id\")"}},
      {"branches meeting again, one ending early",
       kHead + "Go? #s_f0\n  * L. #s_l\n    L. #s_l0\n    end\n  * R. #s_r\n    R. #s_r0\n"
               "On. #s_on\n",
       {}},
      {"a decision after branches meet again",
       kHead + "Go? #s_f0\n  * L. #s_l\n    L. #s_l0\n  * R. #s_r\n    R. #s_r0\nOn? #s_on\n"
               "  * A #s_a\n    a #s_a0\n  * B #s_b\n    b #s_b0\n",
       {"s.story:7:5: a decision after branches meet again: the player's tree has none there"}},
      {"nothing after the end",
       kHead + "Go? #s_f0\n  * L. #s_l\n    end\n    L. #s_l0\n  * R. #s_r\n    R. #s_r0\n",
       {"s.story:5:5: nothing follows the end (line 4) in its branch",
        "s.story:3:8: choice with no branch"}},
      {"a third level of decisions",
       kHead + "A? #s_a\n  * 1 #s_1\n    B? #s_b\n      * 2 #s_2\n        C? #s_c\n"
               "          * 3 #s_3\n            x #s_x\n          * 4 #s_4\n            y #s_y\n"
               "      * 5 #s_5\n        z #s_z\n  * 6 #s_6\n    w #s_w\n",
       {"s.story:6:12: the player's tree has two levels of decisions; this is a third"}},
      {"choose: all with nothing after it",
       kHead + "Where? #s_f0\n  choose: all\n  * Sea. #s_a\n    Sea. #s_a0\n  * Hill. #s_b\n"
               "    Hill. #s_b0\n  * Wood. #s_c\n    Wood. #s_c0\n",
       {"s.story:3:3: after choose: all the story goes on below the choices, but no frame "
        "follows"}},
      {"line not translated into ko",
       kHead + "One. #s_f0\nTwo. #s_f1\n",
       {"s.story:3:6: line not translated into ko (s.story.ko)"},
       {"ko:s_f1"}},
  };
  for (const ScriptCase& c : cases) {
    // The whole lists are compared, so an extra fault fails a case just as a lacking one does.
    EXPECT_EQ(faults(c.text, everyPicture(), c.missing), c.errors) << c.name;
  }
}

TEST(ScriptParser, PictureNotFoundNamesEachFrameAndChoice) {
  StoryContent some;
  // Only the drawing of the first frame exists. That is enough for s_f0, since a name under
  // pictures/ may be drawn from art/. A name under sprites/ has no such second source, so its
  // fault names the png alone.
  some.has = [](const std::string& name) { return name == "art/s_f0.svg"; };
  EXPECT_EQ(faults(kHead + "One. #s_f0\nTwo? #s_f1\n  * A #s_a\n    picture: pictures/gone\n"
                           "    A. #s_a0\n      picture: sprites/moon\n  * B #s_b\n    B. #s_b0\n",
                   some),
            (std::vector<std::string>{
                "s.story:3:1: picture not found: pictures/s_f1 (no pictures/s_f1.png, nor "
                "art/s_f1.svg to draw it from)",
                "s.story:5:14: picture not found: pictures/gone (no pictures/gone.png, nor "
                "art/gone.svg to draw it from)",
                "s.story:7:16: picture not found: sprites/moon (no sprites/moon.png)",
                "s.story:8:5: picture not found: pictures/s_b (no pictures/s_b.png, nor "
                "art/s_b.svg to draw it from)",
                "s.story:9:5: picture not found: pictures/s_b0 (no pictures/s_b0.png, nor "
                "art/s_b0.svg to draw it from)"}));
}

// Reads translation files on their own. The parser is given no script here, so whether an id
// exists is not its concern; the compiler checks that in the next test.
TEST(ScriptParser, TranslationFiles) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> errors;
    // Left empty, it means the spoken form is not checked for that case.
    std::string spokenOfF0 = "";
  };
  // A second colon belongs to the text and is no fault, as in s_f1 of the first case. In the
  // second case "s_f0:" is five characters long, so its lacking text is reported at column 6, and
  // the repeated s_f1 is reported where it comes again, with the line of the first.
  const std::vector<Case> cases = {
      {"lines, a spoken form, comments",
       "# ko\ns_f0: 하나.\n  spoken: 하나아.\n\ns_f1: 둘: 셋.\n",
       {},
       "하나아."},
      {"faults",
       "s_f0:\nnot a line\ns_f1: a\ns_f1: b\n  colour: x\n",
       {"t.ko:1:6: #s_f0 has no text", "t.ko:2:1: a line is \"id: text\" (the id as in the script)",
        "t.ko:4:1: #s_f1 is translated twice (first on line 3)",
        "t.ko:5:3: unknown attribute \"colour\" (a line may have spoken and voice)"}},
  };
  for (const Case& c : cases) {
    std::vector<ScriptError> errors;
    ScriptTranslation t = parseScriptTranslation(c.text, "t.ko", "ko", errors);
    std::vector<std::string> got;
    for (const ScriptError& e : errors) got.push_back(e.text());
    EXPECT_EQ(got, c.errors) << c.name;
    if (!c.spokenOfF0.empty()) {
      // Looking up an id the parser did not store adds an empty line, so the comparison then fails
      // instead of reading something absent.
      EXPECT_EQ(t.lines["s_f0"].spoken, c.spokenOfF0) << c.name;
    }
  }
}

TEST(ScriptParser, UnknownIdInATranslation) {
  std::vector<ScriptError> errors;
  StoryScript script = parseStoryScript(kHead + "One. #s_f0\n", "s.story", errors);
  std::vector<ScriptTranslation> ts = translated(script);
  // The place 7:1 is made up and has to come back in the fault. Both place fields hold it, so the
  // test does not depend on which of them the compiler reports. The expected text also needs
  // Spanish to be the first language after the script's own.
  ts[0].lines["s_gone"] = ScriptLine{"s_gone", "x", {ts[0].file, 7, 1}, {ts[0].file, 7, 1}, {}};
  compileStory(script, ts, "s", everyPicture(), errors);
  // Stops the test here if the count is wrong, since the next line reads the first entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(), "s.story.es:7:1: unknown id #s_gone: the script has no such line");
}

// Only ids are added: comments, attributes, `end` and the kind of line ending must come through as
// they were.
TEST(ScriptParser, MissingIdsAreAddedAndNothingElseChanges) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
    std::vector<std::string> added;
  };
  // In the second case n_1, n_3 and n_4 are already used, two of them further down than the first
  // gap. The new ids pass over them: n_2 for "One.", then n_5 and n_6. The title gets n_title
  // instead of a number. Blanks after "One." give way to the id, and the last line still has no
  // line end.
  const std::vector<Case> cases = {
      {"none missing", kHead + "One. #s_f0\n", kHead + "One. #s_f0\n", {}},
      {"frames, choices and the title",
       "# note\r\ntitle: A Night\r\nOne.  \r\nGo? #n_1\r\n  * Left.\r\n    picture: p\r\n    L.\r\n"
       "    end\r\n  * Right. #n_3\r\n    R. #n_4",
       "# note\r\ntitle: A Night #n_title\r\nOne. #n_2\r\nGo? #n_1\r\n  * Left. #n_5\r\n"
       "    picture: p\r\n    L. #n_6\r\n    end\r\n  * Right. #n_3\r\n    R. #n_4",
       {"n_title", "n_2", "n_5", "n_6"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> added;
    EXPECT_EQ(withMissingIds(c.text, "n", added), c.want) << c.name;
    // The added ids are listed in the order of their lines, the title first.
    EXPECT_EQ(added, c.added) << c.name;
    std::vector<ScriptError> errors;
    // The wanted text must itself parse without a fault, or the added ids would be of no use to
    // the parser.
    parseStoryScript(c.want, "s.story", errors);
    EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? "" : errors[0].text());
  }
}

TEST(ScriptParser, BadBytesAreOneFault) {
  std::vector<ScriptError> errors;
  // The bytes ff and fe occur nowhere in UTF-8. The space after \xfe matters: a hex escape takes
  // in every hex digit that follows, so an "a" directly behind it would become part of the number.
  parseStoryScript(std::string("title: x #t\n\xff\xfe #a\n"), "s.story", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].place.line, 1);
  EXPECT_NE(errors[0].message.find("not UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace nuko::test
