/*
 * Reads story scripts and their translations, collecting errors with their places instead of
 * stopping at the first. A script is read in two passes: tokenize() turns lines into a flat list
 * of tokens with their indentation, and readBlock(), readFrame() and readChoice() build the tree
 * from it, sharing one index that moves forward. The title and language go straight into the
 * script and never become tokens. withMissingIds() parses a text to learn the ids in use, then
 * copies it with new ids added. Translations are flat "id: text" lines and have a simpler loop of
 * their own.
 */
#include "script/ScriptParser.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>

#include "platform/io/Utf8.h"

namespace nuko {

std::string ScriptError::text() const {
  return fmt::format("{}:{}:{}: {}", place.file, place.line, place.column, message);
}

// Built on the first call and shared by later ones. The order here is the order in which the
// unknown-language error lists the codes.
const std::vector<std::string>& storyLanguages() {
  static const std::vector<std::string> codes = {"es", "en", "pt", "zh", "ja", "ko",
                                                 "fr", "it", "de", "ru", "tk"};
  return codes;
}

namespace {

// Characters before a byte offset: what an editor shows as the column.
int columnOf(std::string_view line, size_t offset) {
  int column = 1;
  for (size_t i = 0; i < offset && i < line.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // moves the column by one.
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
  }
  return column;
}

bool isIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// One meaningful line of a script, its indentation measured.
struct ScriptToken {
  enum class Kind { Frame, Choice, Attribute, End };
  Kind kind = Kind::Frame;
  // Counted in spaces. Only comparisons with other tokens matter, so a script may choose its own
  // step.
  int indent = 0;
  ScriptLine line;    // Frame, Choice: its text and id
  std::string key;    // Attribute
  std::string value;  // Attribute
  ScriptPlace place;  // of the token's first character
  // Set for attributes only, so that an error about a value can point at the value itself.
  ScriptPlace valuePlace;
};

// The physical lines of a file, without their line ends.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // The `<=` lets a text that ends in a newline yield a last empty line, and an empty text one
  // empty line. Both callers skip blank lines, and the index plus one remains the line number.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The text read so far is checked once for UTF-8: the file's place of the
// first bad byte, or nothing.
bool checkText(std::string_view text, const std::string& file, std::vector<ScriptError>& errors) {
  std::string error;
  if (utf8::decode(text, error)) return true;
  // The place is fixed at 1:1; any detail about the bad byte is in the decoder's message.
  errors.push_back({{file, 1, 1}, "not UTF-8 text: " + error});
  return false;
}

// Splits a line's trailing " #id" off. Returns false (with an error) when
// the last word is a malformed id.
struct IdSplit {
  bool hasId = false;
  std::string_view text;
  std::string id;
  // Byte offset of the '#' in the whole line, not in the part after the indentation.
  size_t idOffset = 0;
};

// Only the last '#' is considered, and only when a blank stands before it and none after it.
// "Hello #intro" splits into "Hello" and "intro", while "Room #5 is shut" stays whole. The line
// must come right-trimmed, or a trailing blank would make a real id look like text.
std::optional<IdSplit> splitId(std::string_view line, size_t start, const ScriptPlace& at,
                               std::vector<ScriptError>& errors) {
  IdSplit out;
  std::string_view body = line.substr(start);
  size_t hash = body.rfind('#');
  if (hash == std::string_view::npos || hash == 0 ||
      (body[hash - 1] != ' ' && body[hash - 1] != '\t')) {
    out.text = body;
    return out;
  }
  std::string_view id = body.substr(hash + 1);
  if (id.find_first_of(" \t") != std::string_view::npos) {
    out.text = body;  // a '#' inside the text, not an id
    return out;
  }
  out.hasId = true;
  out.text = trimRight(body.substr(0, hash));
  out.id = std::string(id);
  out.idOffset = start + hash;
  // A lone '#' at the end of a line gives an empty id and is refused here too.
  if (id.empty() || !std::all_of(id.begin(), id.end(), isIdChar)) {
    errors.push_back(
        {{at.file, at.line, columnOf(line, out.idOffset)},
         fmt::format("the id \"#{}\" is not lower case letters, digits and _", std::string(id))});
    return std::nullopt;
  }
  return out;
}

const std::vector<std::string>& frameKeys() {
  static const std::vector<std::string> keys = {"picture", "video", "spoken", "voice", "choose"};
  return keys;
}
const std::vector<std::string>& headerKeys() {
  static const std::vector<std::string> keys = {"title", "language"};
  return keys;
}

// Covers header and frame keys alike; whether a key fits the place where it stands is decided by
// the callers.
bool isKnownKey(const std::string& key) {
  auto in = [&](const std::vector<std::string>& v) {
    return std::find(v.begin(), v.end(), key) != v.end();
  };
  return in(frameKeys()) || in(headerKeys());
}

// "key: value" where key is a word of lower-case letters.
std::optional<std::pair<std::string, size_t>> attributeKey(std::string_view body) {
  // Only the first colon counts. "Anna: hello" has no key because of its capital, while "note:
  // hello" has one, even though isKnownKey() does not accept it. The number returned is the offset
  // just after the colon.
  size_t colon = body.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string key(body.substr(0, colon));
  if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return std::nullopt;
  return std::make_pair(key, colon + 1);
}

// Reads one script, once: the token list is filled by tokenize() and not cleared. From then on it
// is not changed, which keeps the token references held by the recursive readers valid. The file
// name and the error list are held by reference and must outlive the reader.
class ScriptReader {
 public:
  ScriptReader(const std::string& file, std::vector<ScriptError>& errors)
      : file_(file), errors_(errors) {}

  StoryScript read(std::string_view text) {
    StoryScript script;
    script.file = file_;
    if (!checkText(text, file_, errors_)) return script;
    tokenize(text, script);
    size_t i = 0;
    bool ends = false;
    ScriptPlace endPlace;
    // No token is indented less than 0, so this call runs to the end of the list. `ends` stays
    // false here, because an "end" at indentation 0 is reported as an error; the two arguments
    // matter for branches.
    readBlock(i, 0, script.frames, ends, endPlace);
    if (script.title.id.empty()) {
      errors_.push_back({{file_, 1, 1}, "the script has no title (\"title: The Story #id\")"});
    }
    // Reported only when there is a title, because the error is placed on it.
    if (script.frames.empty() && !script.title.id.empty()) {
      errors_.push_back({script.title.place, "the story has no frame"});
    }
    checkIds(script);
    return script;
  }

 private:
  void error(const ScriptPlace& at, std::string message) {
    errors_.push_back({at, std::move(message)});
  }

  // Each line gives at most one token. A faulty line is reported and left out, and reading goes
  // on, so a single run can report many errors.
  void tokenize(std::string_view text, StoryScript& script) {
    std::vector<std::string_view> lines = splitLines(text);
    bool seenFrame = false;
    for (size_t n = 0; n < lines.size(); ++n) {
      std::string_view raw = trimRight(lines[n]);
      const int lineNo = static_cast<int>(n) + 1;
      size_t indent = 0;
      while (indent < raw.size() && raw[indent] == ' ') ++indent;
      // Checked before raw[indent] is read below. Lines of blanks alone have been trimmed to
      // nothing and end here as well.
      if (indent == raw.size()) continue;
      ScriptPlace at{file_, lineNo, columnOf(raw, indent)};
      if (raw[indent] == '\t') {
        error(at, "indent with spaces, not tabs");
        continue;
      }
      if (raw[indent] == '#') continue;  // a comment
      std::string_view body = raw.substr(indent);
      ScriptToken token;
      token.indent = static_cast<int>(indent);
      token.place = at;
      std::optional<IdSplit> split = splitId(raw, indent, at, errors_);
      if (!split) continue;
      // Only the bare word ends a branch; "end #x" carries an id and goes on as a frame with the
      // text "end".
      if (body == "end") {
        token.kind = ScriptToken::Kind::End;
        tokens_.push_back(std::move(token));
        continue;
      }
      // A star followed directly by text, as in "*sigh*", is not a choice but ordinary text.
      const bool choice =
          body.size() >= 1 && body[0] == '*' && (body.size() == 1 || body[1] == ' ');
      if (!split->hasId) {
        auto key = attributeKey(body);
        if (choice) {
          error(at, "a choice without an id (\"* The text #id\")");
        } else if (key && isKnownKey(key->first)) {
          if (key->first == "title") {
            error(at, "the title has no id (\"title: The Story #id\")");
            continue;
          }
          token.kind = ScriptToken::Kind::Attribute;
          token.key = key->first;
          std::string_view value = trimLeft(body.substr(key->second));
          token.value = std::string(value);
          // The value is the tail of the body, so the difference in length is what precedes it.
          // For "picture: sky" indented by 4, that is 4 + 9 = 13 bytes, which is column 14.
          token.valuePlace = {file_, lineNo, columnOf(raw, indent + (body.size() - value.size()))};
          if (token.key == "language") {
            readLanguage(token, seenFrame, script);
            continue;
          }
          tokens_.push_back(std::move(token));
        } else if (key && (body.size() == key->second || body[key->second] == ' ')) {
          // Needs a space or nothing after the colon. "note: x" is taken for a mistyped attribute,
          // while "note:x" gets the missing-id message below.
          error(at, fmt::format("unknown attribute \"{}\"", key->first));
        } else {
          error(
              at,
              "a line without an id: end it with \" #id\" (lower case letters, digits, _), or let "
              "nuko story ids add one");
        }
        continue;
      }
      std::string_view lineText = split->text;
      // Only known keys are refused an id. "note: hello #a" passes as a frame whose text happens
      // to contain a colon.
      if (auto key = attributeKey(lineText);
          key && key->first != "title" && isKnownKey(key->first)) {
        error(at, fmt::format("\"{}\" takes no id", key->first));
        continue;
      }
      if (choice) {
        token.kind = ScriptToken::Kind::Choice;
        lineText = trimLeft(lineText.substr(1));
      } else if (auto key = attributeKey(lineText); key && key->first == "title") {
        lineText = trimLeft(lineText.substr(key->second));
        if (seenFrame || indent != 0) {
          error(at, "the title comes first, before the frames, unindented");
        } else if (!script.title.id.empty()) {
          error(at,
                fmt::format("a second title (the first is on line {})", script.title.place.line));
        } else {
          script.title = makeLine(raw, lineText, *split, lineNo);
        }
        continue;
      } else {
        token.kind = ScriptToken::Kind::Frame;
        // Set before the check for empty text, so even a frame that is then rejected closes the
        // header to a title or language.
        seenFrame = true;
      }
      if (lineText.empty()) {
        error(at, fmt::format("the line #{} has no text", split->id));
        continue;
      }
      token.line = makeLine(raw, lineText, *split, lineNo);
      tokens_.push_back(std::move(token));
    }
  }

  ScriptLine makeLine(std::string_view raw, std::string_view text, const IdSplit& split,
                      int lineNo) {
    ScriptLine line;
    line.id = split.id;
    line.text = std::string(text);
    // `text` must be a view into `raw`: the distance between their pointers is the byte offset
    // that gives the column. A copied string would break this.
    line.place = {file_, lineNo, columnOf(raw, static_cast<size_t>(text.data() - raw.data()))};
    line.idPlace = {file_, lineNo, columnOf(raw, split.idOffset)};
    return line;
  }

  void readLanguage(const ScriptToken& token, bool seenFrame, StoryScript& script) {
    const auto& codes = storyLanguages();
    if (seenFrame || token.indent != 0) {
      error(token.place, "the language comes first, before the frames, unindented");
    } else if (std::find(codes.begin(), codes.end(), token.value) == codes.end()) {
      error(token.valuePlace, fmt::format("unknown language \"{}\" (the languages: {})",
                                          token.value, fmt::join(codes, " ")));
    } else {
      script.language = token.value;
    }
  }

  // The frames standing at `indent` from token `i` on, with what is nested
  // under each; stops at the first token indented less.
  void readBlock(size_t& i, int indent, std::vector<ScriptFrame>& frames, bool& ends,
                 ScriptPlace& endPlace) {
    while (i < tokens_.size()) {
      const ScriptToken& t = tokens_[i];
      // The token is left unread for the caller, whose block it may belong to.
      if (t.indent < indent) return;
      if (t.indent > indent) {
        error(t.place, "indented deeper than the line above allows");
        // One less than the token's own indentation, so that the token itself is skipped along
        // with what follows at its depth or deeper. Without that, the loop would not move forward.
        skipDeeper(i, t.indent - 1);
        continue;
      }
      ++i;
      // Once a branch has ended, every further token at its indentation is reported, and what is
      // nested below it is skipped without errors of its own.
      if (ends) {
        error(t.place,
              fmt::format("nothing follows the end (line {}) in its branch", endPlace.line));
        skipDeeper(i, indent);
        continue;
      }
      switch (t.kind) {
        case ScriptToken::Kind::End:
          if (indent == 0) {
            error(t.place, "the story ends at its last frame; \"end\" ends a branch early");
          } else {
            ends = true;
            // Kept so that the error for a later line can name the line of the "end".
            endPlace = t.place;
          }
          break;
        case ScriptToken::Kind::Choice:
          error(t.place, "a choice belongs under its decision frame: indent it below the frame");
          skipDeeper(i, indent);
          break;
        case ScriptToken::Kind::Attribute:
          error(t.place,
                fmt::format("\"{}\" belongs under a frame: indent it below the frame", t.key));
          break;
        case ScriptToken::Kind::Frame:
          // The index already stands past the frame's own token, where readFrame() expects it.
          frames.push_back(readFrame(i, t));
          break;
      }
    }
  }

  // Skips the tokens indented more than `indent`.
  void skipDeeper(size_t& i, int indent) {
    while (i < tokens_.size() && tokens_[i].indent > indent) ++i;
  }

  // Takes the tokens indented deeper than the frame: attributes first, then choices. Attributes
  // may stand at any deeper indentation, but the first choice fixes the one for the rest.
  ScriptFrame readFrame(size_t& i, const ScriptToken& head) {
    ScriptFrame frame;
    frame.line = head.line;
    int choiceIndent = -1;
    while (i < tokens_.size() && tokens_[i].indent > head.indent) {
      const ScriptToken& t = tokens_[i];
      ++i;
      if (t.kind == ScriptToken::Kind::Attribute) {
        if (!frame.choices.empty()) {
          error(t.place, fmt::format("\"{}\" of the frame comes before its choices", t.key));
        } else {
          frameAttribute(frame, t);
        }
      } else if (t.kind == ScriptToken::Kind::Choice) {
        if (choiceIndent < 0) choiceIndent = t.indent;
        if (t.indent != choiceIndent) {
          error(t.place, "the choices of a frame stand at one indentation");
          // A misplaced choice is dropped with its whole branch, so its contents are not reported
          // as strays of this frame.
          skipDeeper(i, t.indent);
          continue;
        }
        frame.choices.push_back(readChoice(i, t));
      } else if (t.kind == ScriptToken::Kind::End) {
        error(t.place, "\"end\" stands below a branch's last frame, at its indentation");
      } else {
        error(t.place,
              "a frame indented below a frame: give it the indentation of the frame above, or "
              "make the line above it a choice (\"* ...\")");
        // What hangs below the stray frame goes with it, so one wrong indentation gives one error.
        skipDeeper(i, t.indent);
      }
    }
    return frame;
  }

  ScriptChoice readChoice(size_t& i, const ScriptToken& head) {
    ScriptChoice choice;
    choice.line = head.line;
    // Attributes count as the choice's own only until the first other token; after that they
    // belong to the branch.
    while (i < tokens_.size() && tokens_[i].indent > head.indent &&
           tokens_[i].kind == ScriptToken::Kind::Attribute) {
      const ScriptToken& t = tokens_[i++];
      if (t.key == "picture") {
        choice.picture = t.value;
        choice.picturePlace = t.valuePlace;
      } else if (t.key == "spoken") {
        spoken(choice.line, t);
      } else if (t.key == "voice") {
        voice(choice.line, t);
      } else {
        error(t.place,
              fmt::format("a choice has no \"{}\" (it has picture, spoken and voice)", t.key));
      }
    }
    // A choice directly below a choice is not a branch. It is left to readFrame(), which reports
    // its indentation.
    if (i < tokens_.size() && tokens_[i].indent > head.indent &&
        tokens_[i].kind != ScriptToken::Kind::Choice) {
      // The first token of the branch sets its indentation. With the choice at 2 and the branch at
      // 6, a later frame at 4 ends the branch and is then reported by readFrame().
      readBlock(i, tokens_[i].indent, choice.branch, choice.ends, choice.endPlace);
    }
    return choice;
  }

  void spoken(ScriptLine& line, const ScriptToken& t) {
    if (t.value.empty()) {
      error(t.valuePlace, "\"spoken\" with no text");
    } else if (t.value == line.text) {
      error(t.valuePlace, "the spoken form is the shown text: leave it out");
    } else {
      line.spoken = t.value;
    }
  }

  void voice(ScriptLine& line, const ScriptToken& t) {
    if (t.value.empty()) {
      error(t.place, "\"voice\" with no value");
    } else {
      line.voice = t.value;
      line.voicePlace = t.valuePlace;
    }
  }

  void frameAttribute(ScriptFrame& frame, const ScriptToken& t) {
    if (t.key == "picture") {
      frame.picture = t.value;
      frame.picturePlace = t.valuePlace;
    } else if (t.key == "video") {
      frame.video = t.value;
    } else if (t.key == "spoken") {
      spoken(frame.line, t);
    } else if (t.key == "voice") {
      voice(frame.line, t);
      // voice() has already reported an empty value, so returning here avoids a second error from
      // the check at the end.
      return;
    } else if (t.key == "choose") {
      if (t.value == "all") {
        frame.chooseAll = true;
      } else if (t.value != "one") {
        error(t.valuePlace, fmt::format("choose \"{}\": one (a branch each) or all (each once, "
                                        "in any order)",
                                        t.value));
      }
      frame.choosePlace = t.place;
    } else {
      error(t.place, fmt::format("a frame has no \"{}\"", t.key));
    }
    // "spoken" is left out for the same reason: spoken() reports its own empty value.
    if (t.value.empty() && t.key != "spoken") {
      error(t.place, fmt::format("\"{}\" with no value", t.key));
    }
  }

  void checkIds(const StoryScript& script) {
    std::map<std::string, const ScriptLine*> seen;
    for (const ScriptLine* line : scriptLines(script)) {
      if (line->id.empty()) continue;
      // emplace leaves an existing entry alone, so a third use of an id is still reported against
      // the first holder. First means first in the order of scriptLines(), where a frame's choices
      // come before their branches.
      auto [it, fresh] = seen.emplace(line->id, line);
      if (!fresh) {
        error(line->idPlace, fmt::format("the id #{} is used twice (first on line {})", line->id,
                                         it->second->place.line));
      }
    }
  }

  const std::string& file_;
  std::vector<ScriptError>& errors_;
  std::vector<ScriptToken> tokens_;
};

// A frame, its choices, then their branches one after the other.
void addLines(const std::vector<ScriptFrame>& frames, std::vector<const ScriptLine*>& out) {
  for (const ScriptFrame& f : frames) {
    out.push_back(&f.line);
    for (const ScriptChoice& c : f.choices) out.push_back(&c.line);
    for (const ScriptChoice& c : f.choices) addLines(c.branch, out);
  }
}

// What a line lacks: an id it should have (a frame, choice or title), or
// nothing.
enum class MissingId { None, Line, Title };

// Judges a line by itself, without its indentation or neighbours. Known attributes need no id, but
// a line with an unknown key such as "note: x" counts as text that lacks one.
MissingId missingId(std::string_view raw) {
  std::string_view body = trimLeft(trimRight(raw));
  if (body.empty() || body[0] == '#' || body == "end") return MissingId::None;
  std::vector<ScriptError> ignored;
  std::optional<IdSplit> split = splitId(body, 0, {}, ignored);
  // A malformed id also counts as nothing missing: adding a second one would hide the mistake,
  // which the parser reports.
  if (!split || split->hasId) return MissingId::None;
  if (auto key = attributeKey(body)) {
    if (key->first == "title") return MissingId::Title;
    if (isKnownKey(key->first)) return MissingId::None;
  }
  return MissingId::Line;
}

}  // namespace

// Everything but the lines that get an id is copied unchanged, line ends included. `story` becomes
// the start of the new ids, so it has to consist of id characters for the result to parse.
std::string withMissingIds(std::string_view text, const std::string& story,
                           std::vector<std::string>& added) {
  std::vector<ScriptError> ignored;
  // Errors are expected here, since lines without ids are what this function is for; only the ids
  // found are used.
  StoryScript script = parseStoryScript(text, "", ignored);
  std::set<std::string> used;
  for (const ScriptLine* line : scriptLines(script)) used.insert(line->id);
  int next = 1;
  // Tries the wanted id first, then numbered ones. With story "fox" and fox_1 in use, the next is
  // fox_2. The counter is shared by all calls, so numbers are not tried twice. A title asks for
  // fox_title and gets a number if that is taken.
  auto fresh = [&](const std::string& wanted) {
    std::string id = wanted;
    while (id.empty() || used.count(id)) id = fmt::format("{}_{}", story, next++);
    used.insert(id);
    added.push_back(id);
    return id;
  };
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    std::string_view line = text.substr(start, stop - start);
    // The '\r' is set aside so that the id lands before it, and is put back afterwards.
    std::string_view ending = line.ends_with('\r') ? "\r" : "";
    if (!ending.empty()) line.remove_suffix(1);
    const MissingId missing = missingId(line);
    out += line;
    if (missing != MissingId::None) {
      // Cuts the line's trailing blanks from the output, so "Hello  " becomes "Hello #fox_1" with
      // a single space.
      out = out.substr(0, out.size() - (line.size() - trimRight(line).size()));
      out += " #" + fresh(missing == MissingId::Title ? story + "_title" : "");
    }
    out += ending;
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// Errors are appended to what the list already holds. A script comes back even when there are
// some, with the faulty parts left out, so the caller has to look at the list.
StoryScript parseStoryScript(std::string_view text, const std::string& file,
                             std::vector<ScriptError>& errors) {
  return ScriptReader(file, errors).read(text);
}

// The pointers lead into `script`, which must outlive them and keep its frames unchanged. A title
// without an id is left out.
std::vector<const ScriptLine*> scriptLines(const StoryScript& script) {
  std::vector<const ScriptLine*> out;
  if (!script.title.id.empty()) out.push_back(&script.title);
  addLines(script.frames, out);
  return out;
}

// Unindented lines are "id: text"; indented ones give the spoken form or voice of the line above.
// Ids are not compared with the script here.
ScriptTranslation parseScriptTranslation(std::string_view text, const std::string& file,
                                         const std::string& language,
                                         std::vector<ScriptError>& errors) {
  ScriptTranslation out;
  out.file = file;
  out.language = language;
  if (!checkText(text, file, errors)) return out;
  std::vector<std::string_view> lines = splitLines(text);
  // The line that indented attributes belong to. It is null at the start and after a rejected
  // line, so such attributes are reported and not attached to an earlier line.
  ScriptLine* last = nullptr;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string_view raw = trimRight(lines[n]);
    const int lineNo = static_cast<int>(n) + 1;
    size_t indent = 0;
    while (indent < raw.size() && (raw[indent] == ' ' || raw[indent] == '\t')) ++indent;
    if (indent == raw.size() || raw[indent] == '#') continue;
    ScriptPlace at{file, lineNo, columnOf(raw, indent)};
    std::string_view body = raw.substr(indent);
    size_t colon = body.find(':');
    std::string key(body.substr(0, colon == std::string_view::npos ? body.size() : colon));
    if (colon == std::string_view::npos || key.empty() ||
        !std::all_of(key.begin(), key.end(), isIdChar)) {
      errors.push_back({at, "a line is \"id: text\" (the id as in the script)"});
      last = nullptr;
      continue;
    }
    std::string_view value = trimLeft(body.substr(colon + 1));
    ScriptPlace valueAt{file, lineNo,
                        columnOf(raw, static_cast<size_t>(value.data() - raw.data()))};
    if (indent > 0) {
      if (key != "spoken" && key != "voice") {
        errors.push_back(
            {at, fmt::format("unknown attribute \"{}\" (a line may have spoken and voice)", key)});
      } else if (!last) {
        errors.push_back({at, fmt::format("\"{}\" belongs below the line it is for", key)});
      } else if (key == "voice") {
        if (value.empty()) {
          errors.push_back({at, "\"voice\" with no value"});
        } else {
          last->voice = std::string(value);
          last->voicePlace = valueAt;
        }
      } else if (value.empty()) {
        errors.push_back({valueAt, "\"spoken\" with no text"});
      } else if (value == last->text) {
        errors.push_back({valueAt, "the spoken form is the shown text: leave it out"});
      } else {
        last->spoken = std::string(value);
      }
      continue;
    }
    if (value.empty()) {
      errors.push_back({valueAt, fmt::format("#{} has no text", key)});
      last = nullptr;
      continue;
    }
    // The first translation of an id is kept; a repeated one is reported and its text dropped.
    auto [it, fresh] = out.lines.emplace(key, ScriptLine{});
    if (!fresh) {
      errors.push_back({at, fmt::format("#{} is translated twice (first on line {})", key,
                                        it->second.place.line)});
      last = nullptr;
      continue;
    }
    it->second.id = key;
    it->second.text = std::string(value);
    // `place` points at the text and `idPlace` at the key, so errors about either can name the
    // right column.
    it->second.place = valueAt;
    it->second.idPlace = at;
    last = &it->second;
  }
  return out;
}

}  // namespace nuko
