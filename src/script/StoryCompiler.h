#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "script/StoryLayout.h"
#include "script/StoryScript.h"

namespace nuko {

// What the compiler asks of the content folder a story is built into.
struct StoryContent {
  // Whether a file exists, by its content name ("art/s2_f0.svg").
  std::function<bool(const std::string& name)> has;
  // The interface voice prompts' template (resources/AudioSystem.json), or null.
  storylayout::Json audioSystem;
};

// The files a story compiles to, by content name, with their text.
struct CompiledStory {
  struct Output {
    std::string name;
    std::string text;
  };
  std::vector<Output> outputs;
  // The texts, as in the content build's input: {id: {"group", code: text}}.
  storylayout::Json texts;
};

// The content names of a story's products: its scene, its narration bank,
// and the texts the content build voices and puts into the translation table.
std::string storySceneName(const std::string& story);
std::string storyBankName(const std::string& story);
std::string storyTextsName(const std::string& story);

// Compiles the story `story` (the script's file name without extension:
// its scene, text group and bank are named after it). Every fault is added
// to `errors`; nothing is returned when there is any.
std::optional<CompiledStory> compileStory(const StoryScript& script,
                                          const std::vector<ScriptTranslation>& translations,
                                          const std::string& story, const StoryContent& content,
                                          std::vector<ScriptError>& errors);

}  // namespace nuko
