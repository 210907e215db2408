/*
 * Parses a text script of timed actions into a list sorted by time. A line is split into words:
 * the first is the time, the second is looked up in kSyntax, and the row found there says how many
 * arguments must follow and where they are stored. The first bad line ends the parse with a
 * message and no script. InputSystem relies on the sorted order when it plays the actions.
 */
#include "platform/input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/CharConv.h"
#include "platform/io/Files.h"

namespace nuko {
namespace {

struct Syntax {
  std::string_view word;
  InputAction::Kind kind;
  // Words after the action: p = node path, q = second path, n = number.
  std::string_view args;
  std::string_view usage;
};

// Drives both the parser and inputActionName. A new action also needs its word in the "unknown
// action" message, which lists them by hand.
constexpr Syntax kSyntax[] = {
    {"tap", InputAction::Kind::Tap, "p", "tap PATH"},
    {"toggle", InputAction::Kind::Toggle, "p", "toggle PATH"},
    {"back", InputAction::Kind::Back, "", "back"},
    {"drag", InputAction::Kind::Drag, "pn", "drag PATH X"},
    {"hold", InputAction::Kind::Hold, "pn", "hold PATH X"},
    {"release", InputAction::Kind::Release, "p", "release PATH"},
    {"pointer", InputAction::Kind::Pointer, "nn", "pointer X Y"},
    {"enter", InputAction::Kind::Enter, "pq", "enter TRIGGER_PATH COLLIDER_PATH"},
    {"slide", InputAction::Kind::Slide, "pn", "slide PATH VALUE"},
    {"word", InputAction::Kind::Word, "pn", "word PATH INDEX"},
};

// Splits a line into words; "double quotes" keep spaces inside a word.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        error = "a quoted path has no closing quote";
        return false;
      }
      word = std::string(line.substr(i + 1, end - i - 1));
      i = end + 1;
      // Text glued to a closing quote, as in "a b"c, is an error rather than a second word.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        error = "a closing quote must end the word";
        return false;
      }
    } else {
      size_t end = line.find_first_of(" \t", i);
      if (end == std::string_view::npos) end = line.size();
      word = std::string(line.substr(i, end - i));
      i = end;
    }
    words.push_back(std::move(word));
  }
  return true;
}

bool parseNumber(const std::string& word, double& out) {
  const char* begin = word.data();
  const char* end = begin + word.size();
  auto [ptr, ec] = fromChars(begin, end, out);
  // The whole word must be used up, so "1.5s" fails; infinity and NaN fail too.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

const char* inputActionName(InputAction::Kind kind) {
  for (const Syntax& s : kSyntax) {
    // Using data() as a C string works because the words are literals, which end in a null
    // character.
    if (s.kind == kind) return s.word.data();
  }
  return "?";
}

std::optional<InputScript> InputScript::parse(std::string_view text, std::string_view sourceName,
                                              std::string& error) {
  InputScript script;
  int lineNo = 0;
  size_t pos = 0;
  // The bound includes text.size(), so what follows the last newline is still read as a line, even
  // if empty. The last pass moves pos beyond the end, which stops the loop.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    // Blank and comment lines count too, so messages give the line as an editor shows it.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto fail = [&](const std::string& what) {
      error = fmt::format("{}:{}: {}", sourceName, lineNo, what);
      return std::nullopt;
    };

    std::vector<std::string> words;
    std::string why;
    if (!splitWords(line, words, why)) return fail(why);
    // A '#' starts a comment only at the first word; after an action it counts as a surplus
    // argument.
    if (words.empty() || words.front().starts_with('#')) continue;

    InputAction action;
    action.line = lineNo;
    if (!parseNumber(words[0], action.time) || action.time < 0) {
      return fail("a line starts with its time in seconds (0 or more), not \"" + words[0] + "\"");
    }
    if (words.size() < 2) return fail("an action must follow the time");
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax) {
      if (s.word == words[1]) syntax = &s;
    }
    if (!syntax) {
      return fail("unknown action \"" + words[1] +
                  "\" (tap, toggle, back, drag, hold, release, pointer, enter, slide, word)");
    }
    action.kind = syntax->kind;
    // "0.5 drag A 120" has four words, and 4 - 2 matches the two letters of "pn". The check for
    // two words above keeps the subtraction from wrapping.
    if (words.size() - 2 != syntax->args.size()) {
      return fail(fmt::format("expected: TIME {}", syntax->usage));
    }
    // Numbers fill x first, then y, wherever they stand: for "pn" the one number goes to x.
    int numbers = 0;
    for (size_t i = 0; i < syntax->args.size(); ++i) {
      const std::string& w = words[i + 2];
      switch (syntax->args[i]) {
        case 'p':
          if (w.empty()) return fail("empty node path");
          action.path = w;
          break;
        case 'q':
          if (w.empty()) return fail("empty node path");
          action.other = w;
          break;
        case 'n': {
          double v = 0;
          if (!parseNumber(w, v)) {
            return fail(fmt::format("\"{}\" is not a number; expected: TIME {}", w, syntax->usage));
          }
          (numbers++ == 0 ? action.x : action.y) = static_cast<float>(v);
          break;
        }
      }
    }
    script.actions.push_back(std::move(action));
  }
  // Lines may stand in any time order. An unstable sort could swap actions of the same time, such
  // as a hold and its release.
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const InputAction& a, const InputAction& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file,
                                             std::string& error) {
  // Read without blocking and only from a regular file: a pipe cannot hang it.
  std::string why;
  auto text = files::read(file, why);
  if (!text) {
    error = "cannot read the input script " + file.string() + " (" + why + ")";
    return std::nullopt;
  }
  return parse(*text, file.string(), error);
}

}  // namespace nuko
