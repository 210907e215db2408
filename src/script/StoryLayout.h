#pragma once

// The scene of a story, laid out as every story of the app is
// (docs/authoring.md, "The scene's layout"): the canvas fitting the 1140x552
// view, the backdrops, the strip seen through its mask, the prompts, the
// subtitle, the wake-up question and Nuko. The compiler gives the frames,
// choices and branches; this file alone knows where they stand.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace nuko::storylayout {

using Json = nlohmann::ordered_json;

inline const std::string kStrip = "Story/StoryRoot/Strip";
inline const std::string kNuko = "Story/Nuko";

// A listener of a scene event.
Json call(const std::string& target, const std::string& kind, const std::string& method,
          const std::optional<Json>& arg = std::nullopt);
Json cameraNext();
// The press that ends the story: Nuko wakes up.
Json storyEnd();

// What a frame's own press does, once it is current.
enum class FramePress {
  Next,         // moves the story on (or replays its video)
  StoryEnd,     // the story's last frame
  BranchEnded,  // the last frame of an option branch: back to the options
};

struct FrameSpec {
  std::string path;  // its parent's path plus its name
  std::string textId;
  std::string text;     // in the script's language
  std::string picture;  // a sprite name
  int index = 0;
  std::string bank;  // the narration bank
  bool decision = false;
  std::string video;
  FramePress press = FramePress::Next;
  // Whether the frame current after an end of a branch is a decision frame.
  bool thenDecision = false;
  // The last frame of a path repeats the end prompt; `after` is the prompt
  // of the frame before it ("Next" or "Choose").
  bool last = false;
  std::string after = "Next";
  std::vector<Json> children;  // its choices
};

Json frame(const FrameSpec& spec);

struct ChoiceSpec {
  std::string path;
  std::string textId;
  std::string text;
  std::string picture;
  std::string bank;
  Json place;
  std::vector<Json> clicked;  // before the camera moves on
  std::vector<Json> preAudio;
  // Whether the frame the choice leads to is a decision frame.
  bool thenDecision = false;
};

Json choice(const ChoiceSpec& spec);
// Where `count` (2 or 3) choices stand beside their frame's picture.
std::vector<Json> choicePlaces(int count);
// The circle mark of an options frame, over the option being read.
Json optionsMark(const std::string& decisionPath, int options);
Json branch(const std::string& name, std::vector<Json> frames);

// The whole scene. `audioSystem` is the interface voice prompts' template
// (resources/AudioSystem.json), or null where the content has none.
Json scene(const std::string& name, std::vector<Json> stripComponents,
           std::vector<Json> stripChildren, const Json& audioSystem);

// JSON as the content's files are written: two spaces, UTF-8 as is, a final
// line end.
std::string dumpJson(const Json& value);

}  // namespace nuko::storylayout
