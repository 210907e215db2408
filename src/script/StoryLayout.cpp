#include "script/StoryLayout.h"

#include <array>
#include <cmath>
#include <utility>

namespace nuko::storylayout {

namespace {

const std::string kSubtitle = "Story/Text/Subtitle";
const std::string kPrompts = "Story/StoryRoot/Prompts";
const std::string kInterface = "Story/Interface";

// The story's view, in its own units: what the canvas fits into the window
// (whole, as large as the window allows). 1140 units wide hold Nuko, the
// picture and the way on; 552 high hold the picture and three lines of
// subtitle with nothing to spare, so that a phone on its side (19.5:9, where
// the height limits) still shows the picture over half its width. The Night
// and Day backgrounds cover the rest of the window, whatever its shape.
constexpr int kView[2] = {1140, 552};
// A frame's picture at full size (the pictures are 3:2), and where the
// current one stands in the view: left of centre, so that the next frame
// (half size, 520 units on along the strip: the way on) stands beside it, up
// to the view's right edge (10 units in, so it is wholly inside every
// window). Nuko dreams left of the picture; the subtitle runs below both,
// the view's whole width.
constexpr int kFrame[2] = {600, 400};
constexpr int kCurrent[2] = {-110, 76};
// The strip is seen through a mask: the current frame and the way on, never
// the frame before (which stands 520 units to the left) nor the one after
// next. x, y, width, height in the view.
constexpr int kMask[4] = {-415, kCurrent[1] - 205, 980, 405};
// Choices stand to the right of their decision frame's picture, where the
// way on stands on other frames (a decision frame's next frames wait in
// closed branches): two columns, in the frame's own units.
constexpr int kChoice = 150;
constexpr int kChoiceX[2] = {395, 565};

Json arr(std::initializer_list<Json> items) {
  Json out = Json::array();
  for (const Json& item : items) out.push_back(item);
  return out;
}

// An array of the items themselves, moved in: for the subtrees that hold a
// story's frames, which arr() would copy whole.
template <class... Items>
Json movedArr(Items&&... items) {
  Json out = Json::array();
  (out.push_back(std::forward<Items>(items)), ...);
  return out;
}

// Rounded to four places, as the anchors are written.
double round4(double v) {
  return std::round(v * 10000) / 10000;
}

// The frame camera puts the current frame at (310, 50) from the strip's
// anchor; the anchor (fractions of the mask) brings it to the current place.
Json stripAnchor() {
  return arr({round4(double(kCurrent[0] - 310 - kMask[0]) / kMask[2]),
              round4(double(kCurrent[1] - 50 - kMask[1]) / kMask[3])});
}

Json subtitle(const std::string& textId, const std::string& text) {
  return {{"kind", "TrString"},
          {"TextToWrite", kSubtitle},
          {"strings", arr({{{"OriginalText", text}, {"stringId", textId}}})}};
}

Json narration(const std::string& bank, const std::string& textId) {
  return {{"kind", "UITrSound"}, {"soundData", bank}, {"soundId", arr({textId})}};
}

Json prompt(const std::string& name, const std::string& textId, int delay, int repeat) {
  // Waits past the longest narration (about 13 s) before the first reminder.
  return {{"name", name},
          {"components", arr({{{"kind", "UITrSound"},
                               {"soundData", "data/ui_voices"},
                               {"soundId", arr({textId})},
                               {"Delay", delay},
                               {"Repeat", repeat}}})}};
}

Json image(const std::string& name, const std::string& sprite, std::array<int, 4> rect,
           std::vector<Json> extra) {
  Json components = arr({{{"kind", "UiRect"},
                          {"anchoredPosition", arr({rect[0], rect[1]})},
                          {"sizeDelta", arr({rect[2], rect[3]})}},
                         {{"kind", "ImageView"}, {"sprite", sprite}}});
  for (Json& e : extra) components.push_back(std::move(e));
  return {{"name", name}, {"components", components}};
}

// A picture over the whole window (the canvas's rectangle), cut to its shape
// rather than stretched.
Json background(const std::string& name, const std::string& sprite, int alpha) {
  return {{"name", name},
          {"components",
           arr({{{"kind", "UiRect"},
                 {"anchorMin", arr({0, 0})},
                 {"anchorMax", arr({1, 1})},
                 {"sizeDelta", arr({0, 0})}},
                {{"kind", "ImageView"}, {"sprite", sprite}, {"aspect", "Cover"}},
                {{"kind", "GroupAlpha"}, {"alpha", alpha}},
                {{"kind", "UIAlphaTween"}, {"From", alpha}, {"To", 1 - alpha}, {"Duration", 2}}})}};
}

Json label(const std::string& name, const std::string& textId, std::array<int, 2> pos,
           std::array<int, 2> size, int font) {
  return {{"name", name},
          {"components", arr({{{"kind", "UiRect"},
                               {"anchoredPosition", arr({pos[0], pos[1]})},
                               {"sizeDelta", arr({size[0], size[1]})}},
                              {{"kind", "TextLabel"}, {"fontSize", font}},
                              {{"kind", "TrText"}, {"stringId", textId}}})}};
}

std::string lastName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// Every touch starts the 30 seconds of the inactivity reminder again, in the
// form of the frame that is current after it (a decision frame's own), if
// the voice is on.
Json watch(bool decision) {
  return call(kInterface + (decision ? "/WatchDecision" : "/Watch"), "IfVoiceOn", "Run");
}

Json stopWatch() {
  return call(kInterface, "InterfaceSounds", "StopInteractivityWatch");
}

// The interface voice prompts of the node template, on a node of the scene,
// so that their timed reminders end with the story.
Json interfacePrompts(const Json& audioSystem) {
  Json components = Json::array();
  if (audioSystem.is_object() && audioSystem.contains("template") &&
      audioSystem["template"].is_object() && audioSystem["template"]["components"].is_array()) {
    components = audioSystem["template"]["components"];
  }
  for (Json& c : components) {
    if (c.is_object() && c.value("kind", "") == "InterfaceSounds") c["audioSrc"] = kInterface;
  }
  return components;
}

}  // namespace

Json call(const std::string& target, const std::string& kind, const std::string& method,
          const std::optional<Json>& arg) {
  Json listener = {{"target", target}, {"kind", kind}, {"method", method}};
  if (arg) listener["arg"] = *arg;
  return listener;
}

Json cameraNext() {
  return call(kStrip, "MovieCameraAnimation", "GotoNext");
}

Json storyEnd() {
  return call(kNuko, "NukoInGameControl", "StoryEnd");
}

// The frame's body is its button, and so is the `Replay` veil with the play
// picture in its middle: both call `FramePressed`. While the frame waits (not
// current) that moves the story on, wherever the frame is pressed; once it is
// current it replays a video, or raises its `CurrentPressed`, bound to the
// end on the frames that end a story or a branch.
Json frame(const FrameSpec& spec) {
  const std::string& path = spec.path;
  // Every press first starts the inactivity reminder again in the frame's
  // form; the current press then has the last word: a press that ends the
  // story stops the reminders, one that ends a branch starts them in the form
  // of the frame it leads to.
  Json bodyPress = arr({watch(spec.decision), call(path, "FrameDefinition", "FramePressed")});
  Json currentPress = Json::array();
  switch (spec.press) {
    case FramePress::Next:
      break;
    case FramePress::StoryEnd:
      currentPress.push_back(storyEnd());
      currentPress.push_back(stopWatch());
      break;
    case FramePress::BranchEnded:
      currentPress.push_back(call(kStrip, "FiestaStory", "OnBranchEnded"));
      currentPress.push_back(watch(spec.thenDecision));
      break;
  }
  const std::string endPrompt = kPrompts + "/End";
  // The last frames repeat the end prompt instead of "go on". They are never
  // decision frames, so their decision slot names the prompt the frame before
  // them repeated ("go on" or "choose"): the frame stops all three prompts
  // when it has grown, which silences that one too.
  Json definition = {
      {"kind", "FrameDefinition"},        {"frameIndex", spec.index},
      {"IsDecisionFrame", spec.decision}, {"Interaction", path},
      {"GotoNext", arr({cameraNext()})},
  };
  if (!currentPress.empty()) definition["CurrentPressed"] = currentPress;
  definition["Replay"] = path + "/Replay";
  definition["ReplaySprite"] = "pictures/replay";
  definition["PlaySprite"] = "pictures/play";
  definition["NormalFrame"] = spec.last ? endPrompt : kPrompts + "/Next";
  definition["DecisionFrame"] = spec.last ? kPrompts + "/" + spec.after : kPrompts + "/Choose";
  definition["EndFrame"] = endPrompt;
  Json components = arr({{{"kind", "UiRect"}, {"sizeDelta", arr({kFrame[0], kFrame[1]})}},
                         {{"kind", "ImageView"}, {"sprite", spec.picture}},
                         {{"kind", "ButtonControl"}, {"onClick", bodyPress}},
                         subtitle(spec.textId, spec.text),
                         narration(spec.bank, spec.textId)});
  Json kids = Json::array();
  if (!spec.video.empty()) {
    components.push_back({{"kind", "VideoPlayback"}, {"Clip", spec.video}});
    definition["VideoImage"] = path + "/Video";
    // The clip is 4:3 (320x240): shown at the frame's height, not stretched
    // to the frame's 3:2.
    const int width = static_cast<int>(std::lround(kFrame[1] * 4.0 / 3.0));
    kids.push_back(
        {{"name", "Video"},
         {"active", false},
         {"components", arr({{{"kind", "UiRect"}, {"sizeDelta", arr({width, kFrame[1]})}},
                             {{"kind", "ImageView"}, {"sprite", spec.picture}}})}});
  }
  components.push_back(std::move(definition));
  for (const Json& child : spec.children) kids.push_back(child);
  // The play (waiting frames) or replay picture, over the middle of the
  // picture; the rest of the frame is its body, which takes a press too.
  kids.push_back({{"name", "Replay"},
                  {"components", arr({{{"kind", "UiRect"}, {"sizeDelta", arr({200, 200})}},
                                      {{"kind", "ImageView"}, {"sprite", "pictures/play"}},
                                      {{"kind", "ButtonControl"}, {"onClick", bodyPress}}})}});
  return {{"name", lastName(path)}, {"components", components}, {"children", kids}};
}

std::vector<Json> choicePlaces(int count) {
  // Two side by side; three as two above and one below between them.
  if (count == 2) return {arr({kChoiceX[0], 0}), arr({kChoiceX[1], 0})};
  const double row = kChoice / 2.0 + 20;
  return {arr({kChoiceX[0], row}), arr({kChoiceX[1], row}),
          arr({(kChoiceX[0] + kChoiceX[1]) / 2.0, -row})};
}

// A choice picture on a decision frame: a touch reads it out, then `clicked`
// opens its branch and moves the camera on.
Json choice(const ChoiceSpec& spec) {
  Json clicked = Json::array();
  for (const Json& c : spec.clicked) clicked.push_back(c);
  clicked.push_back(cameraNext());
  // The reminder to choose stops once a choice is taken; `clicked` starts it
  // again, in the form of the frame the choice leads to.
  clicked.push_back(watch(spec.thenDecision));
  Json preAudio = Json::array();
  for (const Json& c : spec.preAudio) preAudio.push_back(c);
  preAudio.push_back(stopWatch());
  return {
      {"name", lastName(spec.path)},
      {"components",
       arr({{{"kind", "UiRect"},
             {"anchoredPosition", spec.place},
             {"sizeDelta", arr({kChoice, kChoice})}},
            {{"kind", "ImageView"}, {"sprite", spec.picture}},
            {{"kind", "GroupAlpha"}, {"alpha", 0}},
            {{"kind", "Collider"}},
            {{"kind", "ClickedQuad"},
             {"clicked", arr({call(spec.path, "SelectionClickedQuad", "MouseDown")})}},
            narration(spec.bank, spec.textId),
            subtitle(spec.textId, spec.text),
            {{"kind", "SelectionClickedQuad"}, {"pre_audio", preAudio}, {"clicked", clicked}}})}};
}

Json optionsMark(const std::string& decisionPath, int options) {
  static const char* kItems[3] = {"isle", "monster", "ship"};
  Json mark = {{"kind", "PiratesCircleMark"}};
  for (int i = 0; i < options && i < 3; ++i) {
    mark[kItems[i]] = decisionPath + "/Option_" + std::string(1, char('A' + i));
  }
  return {{"name", "Mark"},
          {"components", arr({{{"kind", "UiRect"},
                               {"anchoredPosition", choicePlaces(3)[0]},
                               {"sizeDelta", arr({kChoice + 30, kChoice + 30})}},
                              {{"kind", "ImageView"}, {"sprite", "pictures/mark_circle"}},
                              {{"kind", "GroupAlpha"}},
                              mark})}};
}

Json branch(const std::string& name, std::vector<Json> frames) {
  return {{"name", name},
          {"active", false},
          {"components", arr({{{"kind", "UiRect"}}})},
          {"children", Json(std::move(frames))}};
}

Json scene(const std::string& name, std::vector<Json> stripComponents,
           std::vector<Json> stripChildren, const Json& audioSystem) {
  static const char* kCodes[] = {"es", "en", "pt", "zh", "ja", "ko", "fr", "it", "de", "ru", "tk"};
  Json images = Json::array();
  for (const char* code : kCodes) {
    images.push_back({{"languageId", code}, {"image", std::string("pictures/title_") + code}});
  }
  Json title = {{"kind", "TrImage"}, {"defaultImage", "pictures/title_en"}, {"Images", images}};
  auto popupCall = [](const std::string& method) {
    return arr({call(kNuko, "NukoInGameControl", method)});
  };
  Json wokenPress = popupCall("StoryInterrupt");
  wokenPress.push_back(stopWatch());
  wokenPress.push_back(call(kInterface, "AudioChannel", "Stop"));
  Json day = background("Day", "pictures/bg_day", 0);
  // The day comes with the app's title card, in the language in use.
  day["children"] =
      arr({{{"name", "Title"},
            {"components", arr({{{"kind", "UiRect"},
                                 {"anchoredPosition", arr({0, 140})},
                                 {"sizeDelta", arr({512, 256})}},
                                {{"kind", "ImageView"}, {"sprite", "pictures/title_en"}},
                                title})}}});
  Json strip = {
      {"name", "Strip"},
      {"components",
       arr({{{"kind", "UiRect"}, {"anchorMin", stripAnchor()}, {"anchorMax", stripAnchor()}}})},
      {"children", Json(std::move(stripChildren))}};
  for (Json& c : stripComponents) strip["components"].push_back(std::move(c));
  Json storyRoot = {
      {"name", "StoryRoot"},
      {"components",
       arr({{{"kind", "UiRect"},
             {"anchoredPosition", arr({kMask[0] + kMask[2] / 2.0, kMask[1] + kMask[3] / 2.0})},
             {"sizeDelta", arr({kMask[2], kMask[3]})}},
            {{"kind", "UiMask"}}})},
      {"children",
       movedArr(std::move(strip), Json{{"name", "Prompts"},
                                       {"children", arr({prompt("Next", "prompt_next", 14, 20),
                                                         prompt("Choose", "prompt_choose", 14, 20),
                                                         prompt("End", "prompt_end", 14, 20)})}})}};
  // Below the picture, to the view's bottom edge: three lines at most in
  // every language, letters big enough on a phone held upright.
  Json text = {
      {"name", "Text"},
      {"children", arr({{{"name", "Subtitle"},
                         {"components", arr({{{"kind", "UiRect"},
                                              {"anchoredPosition", arr({0, -201})},
                                              {"sizeDelta", arr({1110, 150})}},
                                             {{"kind", "TextLabel"}, {"fontSize", 40}}})}}})}};
  // The wake-up question on its own panel, in the middle of the view.
  Json popup = {
      {"name", "Popup"},
      {"active", false},
      {"components", arr({{{"kind", "UiRect"}, {"sizeDelta", arr({700, 480})}},
                          {{"kind", "ImageView"}, {"color", arr({0.12, 0.13, 0.32, 0.94})}}})},
      {"children",
       arr({label("Question", "ui_wake_question", {0, 165}, {640, 110}, 44),
            // Woken, he leaves the story: no reminder goes on.
            image("Yes", "pictures/btn_wake_yes", {-160, -10, 190, 190},
                  {{{"kind", "ButtonControl"}, {"onClick", wokenPress}}}),
            image("No", "pictures/btn_wake_no", {160, -10, 190, 190},
                  {{{"kind", "ButtonControl"}, {"onClick", popupCall("KeepSleeping")}}}),
            // Two lines at most in every language, the width of half the panel.
            label("YesLabel", "ui_wake_yes", {-170, -170}, {340, 100}, 36),
            label("NoLabel", "ui_wake_no", {170, -170}, {340, 100}, 36)})}};
  Json nuko = {
      {"name", "Nuko"},
      {"components",
       arr({{{"kind", "UiRect"},
             {"anchoredPosition", arr({-490, 10})},
             {"sizeDelta", arr({150, 150})}},
            {{"kind", "ImageView"}, {"sprite", "pictures/nuko_sleeping"}},
            // He stays in his dreaming corner, in the view, when the wake-up
            // plays this backward. Once the tween has run the story's first
            // frame waits for a touch: the inactivity reminders count from
            // then.
            {{"kind", "UIPositionTween"},
             {"AutoStart", true},
             {"From", arr({-490, 10})},
             {"To", arr({-490, 10})},
             {"Duration", 1.5},
             {"OnCompleted", arr({watch(false)})}},
            {{"kind", "AnimationController"}, {"Graph", "animations/nuko_story"}},
            {{"kind", "UISound"}, {"soundData", "data/nuko_sounds"}, {"soundIndex", arr({5, 6})}},
            {{"kind", "NukoInGameControl"},
             {"Text", "Story/Text"},
             {"Popup", "Story/Popup"},
             {"StoryRoot", "Story/StoryRoot"},
             {"NukoTween", kNuko},
             {"NightBackground", "Story/Night"},
             {"DayBackground", "Story/Day"}}})}};
  // The narrator's reminders when the child has not touched anything for a
  // while; they never speak over the story's own voices. With the voice off
  // they are not started.
  Json watches = Json::array();
  for (const auto& [watchName, decision] :
       {std::pair<const char*, bool>{"Watch", false}, {"WatchDecision", true}}) {
    watches.push_back(
        {{"name", watchName},
         {"components",
          arr({{{"kind", "IfVoiceOn"},
                {"onVoiceOn", arr({call(kInterface, "InterfaceSounds", "StartInteractivityWatch",
                                        Json(decision))})}}})}});
  }
  Json interface = {
      {"name", "Interface"}, {"components", interfacePrompts(audioSystem)}, {"children", watches}};
  // The lullaby of the main screen goes on, quietly, under the story.
  Json music = {{"name", "Music"},
                {"components",
                 arr({{{"kind", "SceneMusic"}, {"Music", "sounds/lullaby.wav"}, {"Level", 0.4}}})}};
  Json root = {{"name", "Story"},
               {"components", arr({{{"kind", "UiRect"}},
                                   {{"kind", "UiCanvas"},
                                    {"referenceSize", arr({kView[0], kView[1]})},
                                    {"match", "Fit"}}})},
               {"children", movedArr(background("Night", "pictures/bg_night", 1), std::move(day),
                                     std::move(storyRoot), std::move(text), std::move(popup),
                                     std::move(nuko), std::move(interface), std::move(music))}};
  return {{"scene", name}, {"nodes", movedArr(std::move(root))}};
}

std::string dumpJson(const Json& value) {
  return value.dump(2) + "\n";
}

}  // namespace nuko::storylayout
