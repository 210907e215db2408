#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "script/ScriptParser.h"
#include "script/StoryCompiler.h"

namespace nuko::fuzz {

// Any bytes read as a story script, its own translations beside it, and
// compiled: each fault names the script with a line and column inside it;
// a script that fails to compile says why.
int fuzzStoryScript(const uint8_t* data, size_t size) {
  const std::string text(bytesOf(data, size));
  std::vector<ScriptError> errors;
  StoryScript script = parseStoryScript(text, "fuzz.story", errors);
  std::vector<ScriptTranslation> translations;
  for (const std::string& code : storyLanguages()) {
    if (code == script.language) continue;
    translations.push_back(parseScriptTranslation(text, "fuzz." + code + ".txt", code, errors));
  }
  StoryContent content;
  content.has = [](const std::string& name) { return name.size() % 2 == 0; };
  const size_t parsed = errors.size();
  auto compiled = compileStory(script, translations, "fuzz", content, errors);
  expect(!compiled || errors.size() == parsed, "a story compiled in spite of its faults");
  expect(compiled || !errors.empty(), "a story failed to compile without a fault");
  int lines = 1;
  for (char c : text) lines += c == '\n';
  for (const ScriptError& e : errors) {
    expect(e.place.file.starts_with("fuzz."), "a fault names no file: " + e.text());
    expect(e.place.line >= 1 && e.place.line <= lines && e.place.column >= 1,
           "a fault's place is outside the file: " + e.text());
    expect(!e.message.empty(), "a fault without a message");
  }
  return 0;
}

}  // namespace nuko::fuzz
