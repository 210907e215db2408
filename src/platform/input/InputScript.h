#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuko {

// A timed list of what a person does, for headless runs (`nuko run --input`).
// The format is written up in docs/input-script.md.
struct InputAction {
  enum class Kind { Tap, Toggle, Back, Drag, Hold, Release, Pointer, Enter, Slide, Word };
  // Seconds of unscaled app time at which it happens.
  double time = 0;
  Kind kind = Kind::Back;
  std::string path;   // the node acted on (the trigger, for Enter)
  std::string other;  // Enter: the path of the entering collider
  float x = 0;        // Drag, Hold, Pointer: pointer x; Slide: the value; Word: the index
  float y = 0;        // Pointer: pointer y
  int line = 0;       // in the script, for messages
};

const char* inputActionName(InputAction::Kind kind);

struct InputScript {
  // Sorted by time; actions of the same time keep their order in the file.
  std::vector<InputAction> actions;

  // Reads a script. A bad line fails the whole script with one message,
  // "NAME:LINE: what is wrong".
  static std::optional<InputScript> parse(std::string_view text, std::string_view sourceName,
                                          std::string& error);
  static std::optional<InputScript> load(const std::filesystem::path& file, std::string& error);
};

}  // namespace nuko
