#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/StoryScript.h"

namespace nuko {

// The language codes of the app, in index order; a script is written in one
// of them and translated into the others.
const std::vector<std::string>& storyLanguages();

// Reads a story script. Every fault found is added to `errors` (the parse
// goes on past each); what could be read is returned either way.
StoryScript parseStoryScript(std::string_view text, const std::string& file,
                             std::vector<ScriptError>& errors);

// Reads one language's translation file: "id: text" a line, each line
// optionally followed by an indented "spoken: text".
ScriptTranslation parseScriptTranslation(std::string_view text, const std::string& file,
                                         const std::string& language,
                                         std::vector<ScriptError>& errors);

// The script with an id added to each frame, choice and title written
// without one: " #<story>_<n>", the first numbers no line uses, and
// "<story>_title". Everything else stays byte for byte. `added` gets the
// new ids.
std::string withMissingIds(std::string_view text, const std::string& story,
                           std::vector<std::string>& added);

// The script's lines in order (title, frames, choices, depth first).
std::vector<const ScriptLine*> scriptLines(const StoryScript& script);

}  // namespace nuko
