#pragma once

// A story as its author writes it (docs/authoring.md): a title, then one
// frame a line in the story's first language, each with its own id; a
// decision frame's choices nested under it, each with its own branch of
// frames; translations in a file per language beside the script.

#include <map>
#include <string>
#include <vector>

namespace nuko {

// Where something stands in a script or translation file: 1-based line and
// column (columns count characters, not bytes).
struct ScriptPlace {
  std::string file;
  int line = 0;
  int column = 0;
};

// One fault of a script, with its place: "story.story:12:3: choice with no branch".
struct ScriptError {
  ScriptPlace place;
  std::string message;
  std::string text() const;
};

// A line of text with its stable id, as written.
struct ScriptLine {
  std::string id;
  std::string text;
  ScriptPlace place;    // of the line's text
  ScriptPlace idPlace;  // of its "#id"
  // The line as the voice is to say it, where that differs (`spoken:`).
  std::string spoken;
  // A recorded clip of the line (`voice:`), played instead of the one the
  // content build synthesizes; empty for that one.
  std::string voice;
  ScriptPlace voicePlace;
};

struct ScriptChoice;

struct ScriptFrame {
  ScriptLine line;
  std::string picture;  // a sprite name; empty: "pictures/<id>"
  ScriptPlace picturePlace;
  std::string video;  // a clip, or empty
  // How the child takes the choices: one of them (a branch of the tree), or
  // every one once in any order, coming back after each.
  bool chooseAll = false;
  ScriptPlace choosePlace;
  std::vector<ScriptChoice> choices;
};

struct ScriptChoice {
  ScriptLine line;
  std::string picture;
  ScriptPlace picturePlace;
  std::vector<ScriptFrame> branch;
  // `end` after the branch's frames: the story ends there, even where the
  // branches meet again after the decision.
  bool ends = false;
  ScriptPlace endPlace;
};

struct StoryScript {
  std::string file;
  ScriptLine title;
  std::string language = "en";  // of the script's own texts
  std::vector<ScriptFrame> frames;
};

// One language's file of a story: its lines by id.
struct ScriptTranslation {
  std::string file;
  std::string language;
  std::map<std::string, ScriptLine> lines;
};

}  // namespace nuko
