#pragma once

// What `nuko shots` finds wrong on one screen, measured from what the window's
// drawer drew (DrawRecord): texts that leave their box or the window, stand
// over each other, over a control or over a character, or have more lines
// than their box holds; controls outside the window, too small for the hand
// they are for, covered or taking no touch where they are drawn; pictures
// drawn out of their aspect; anything but a background drawn off the design
// area; and a story frame whose view, picture or subtitle letters are smaller
// than the screen-filling layout asks.

#include <string>
#include <vector>

#include "window/SceneDrawer.h"

namespace nuko {

class Runtime;

// The kinds of findings, as the table and the JSON name them.
namespace shotkind {
inline constexpr const char* kTextOutsideBox = "text outside its box";
inline constexpr const char* kTextOutsideWindow = "text outside the window";
inline constexpr const char* kTextLines = "text has too many lines";
inline constexpr const char* kTextBreaks = "text breaks badly";
inline constexpr const char* kTextOverText = "text over text";
inline constexpr const char* kTextOverControl = "text over a control";
inline constexpr const char* kTextOverCharacter = "text over a character";
inline constexpr const char* kControlOutside = "control outside the window";
inline constexpr const char* kControlSmall = "control too small";
inline constexpr const char* kControlCovered = "control covered";
inline constexpr const char* kControlNoTouch = "control takes no touch";
inline constexpr const char* kStretched = "picture stretched";
inline constexpr const char* kOutsideDesign = "drawn outside the design";
inline constexpr const char* kNoChange = "no change seen";
inline constexpr const char* kViewSmall = "story view small";
inline constexpr const char* kPictureSmall = "story picture small";
inline constexpr const char* kSubtitleSmall = "subtitle small";
inline constexpr const char* kNotReached = "screen not reached";
}  // namespace shotkind

// Every kind above, in the order the table counts them.
const std::vector<std::string>& shotKinds();

// The goals the checks hold a screen to, as shares of the window.
struct ShotGoals {
  float childControl = 1.0f / 8;     // of the shorter side, each way
  float grownUpControl = 1.0f / 10;  // of the shorter side, each way
  float subtitleCapitals = 0.025f;   // of the shorter side
  float storyView = 0.95f;           // of the side that limits it
  float storyPicture = 0.5f;         // of the width, on a landscape window
  float aspect = 0.02f;              // change of a picture's width to height
};

struct ShotFinding {
  std::string kind;
  std::string node;
  std::string detail;
};

// The findings of one drawn screen; `storyFrame` adds the story checks (the
// screen shows a story's current frame).
std::vector<ShotFinding> checkShot(Runtime& runtime, const DrawRecord& record, bool storyFrame,
                                   const ShotGoals& goals = {});

}  // namespace nuko
