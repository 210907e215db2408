/*
 * Compiles one parsed story and its translations into three content files, held as text: the
 * scene, the voice bank and the story's texts. Translations and voices are checked first; then the
 * first top-level decision settles the shape, which is a plain row of frames, a tree of branches,
 * or a set of options that are all visited. Each shape turns script frames into specs, from which
 * the storylayout functions make the JSON nodes of one strip. The steps add their faults to one
 * shared list and carry on, so a single run can report many, and the files are put together only
 * when this compile added none.
 */
#include "script/StoryCompiler.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "script/ScriptParser.h"

namespace nuko {

namespace L = storylayout;
using L::Json;

std::string storySceneName(const std::string& story) {
  return "scenes/" + story + ".json";
}
// Without an extension, as frames and choices refer to the bank by this name; compile() adds
// ".json" for the file itself.
std::string storyBankName(const std::string& story) {
  return "data/" + story + "_voices";
}
std::string storyTextsName(const std::string& story) {
  return "source/stories/" + story + ".json";
}

namespace {

// The language the scenes' own texts (the fallback of every lookup) are in.
const std::string kOriginalLanguage = "en";

// Names a choice by its position: 0 is "A" and 2 is "C".
std::string letter(int i) {
  return std::string(1, static_cast<char>('A' + i));
}

// The state of a single compile. It keeps references to the script, translations, content and
// fault list, so these must outlive it; compileStory() makes one, calls compile() once and drops
// it.
class Compiler {
 public:
  Compiler(const StoryScript& script, const std::vector<ScriptTranslation>& translations,
           const std::string& story, const StoryContent& content, std::vector<ScriptError>& errors)
      : script_(script),
        translations_(translations),
        story_(story),
        content_(content),
        errors_(errors),
        bank_(storyBankName(story)) {}

  // Faults are counted from the start of this call, so those the parser left in the list do not
  // stop the result here; the caller deals with them. The check comes after the shape is built,
  // because building it also finds faults, such as missing pictures.
  std::optional<CompiledStory> compile() {
    const size_t before = errors_.size();
    checkTranslations();
    checkVoices();
    Json strip = Json::array();
    // tree() and options() each append the component that runs their branches; a story without
    // decisions keeps just this one.
    std::vector<Json> stripComponents = {{{"kind", "MovieCameraAnimation"}}};
    const ScriptFrame* decision = nullptr;
    // The first decision at the top level picks the shape; decisions inside branches are looked at
    // by the shape's own method.
    for (const ScriptFrame& f : script_.frames) {
      if (!f.choices.empty() && !decision) decision = &f;
    }
    if (!decision) {
      linear(strip);
    } else if (decision->chooseAll) {
      options(strip, stripComponents);
    } else {
      tree(strip, stripComponents);
    }
    if (errors_.size() > before) return std::nullopt;
    std::vector<Json> children(strip.begin(), strip.end());
    std::string sceneName = story_;
    // "story2" becomes "Story2" as the scene's name, while file names keep the script's spelling.
    if (!sceneName.empty()) sceneName[0] = static_cast<char>(std::toupper(sceneName[0]));
    CompiledStory out;
    out.outputs.push_back(
        {storySceneName(story_),
         L::dumpJson(L::scene(sceneName, stripComponents, children, content_.audioSystem))});
    out.outputs.push_back({storyBankName(story_) + ".json", L::dumpJson(bank())});
    // Used twice: whole as the story's own file, and its "texts" part for the caller to merge into
    // the shared translation table.
    const Json compiledTexts = texts();
    out.outputs.push_back({storyTextsName(story_), L::dumpJson(compiledTexts)});
    out.texts = compiledTexts["texts"];
    return out;
  }

 private:
  // Once per place: a line gathered into several branches is compiled once
  // for each, but its fault is one.
  void error(const ScriptPlace& at, std::string message) {
    for (const ScriptError& e : errors_) {
      if (e.place.file == at.file && e.place.line == at.line && e.place.column == at.column &&
          e.message == message)
        return;
    }
    errors_.push_back({at, std::move(message)});
  }

  // -- texts ---------------------------------------------------------------

  void checkTranslations() {
    // emplace keeps the first line where an id occurs twice, so each id is compared once with each
    // language.
    std::map<std::string, const ScriptLine*> ids;
    for (const ScriptLine* line : scriptLines(script_)) ids.emplace(line->id, line);
    for (const std::string& code : storyLanguages()) {
      if (code == script_.language) continue;
      const ScriptTranslation* t = translation(code);
      if (!t) {
        // One fault at the head of the script stands for the whole missing file, in place of one
        // for every line.
        error({script_.file, 1, 1}, fmt::format("no translation into {}: its file {} is missing",
                                                code, translationFile(code)));
        continue;
      }
      for (const auto& [id, line] : t->lines) {
        // The two loops check opposite directions. An id found only in the translation is reported
        // at its place in that file; a script line that was not translated is reported at its
        // place in the script.
        if (!ids.count(id)) {
          error(line.idPlace, fmt::format("unknown id #{}: the script has no such line", id));
        }
      }
      for (const auto& [id, line] : ids) {
        if (!t->lines.count(id)) {
          error(line->idPlace, fmt::format("line not translated into {} ({})", code, t->file));
        }
      }
    }
  }

  // A recorded clip must be there: the child would hear nothing.
  void checkVoices() {
    for (const ScriptLine* line : scriptLines(script_)) {
      for (const std::string& code : storyLanguages()) {
        const ScriptLine* in = lineIn(*line, code);
        // Only a voice that is named outright is looked for. A line without one gets a default
        // path in bank(), which is not checked here.
        if (in && !in->voice.empty() && !content_.has(in->voice)) {
          error(in->voicePlace, fmt::format("voice not found: {}", in->voice));
        }
      }
    }
  }

  // Gives the name compileStoryFile() looks for: "a/story2.story" and "es" give "a/story2.es.txt".
  // A dot counts as the start of an extension only after the last slash, so the one in
  // "a.b/story2" is kept.
  std::string translationFile(const std::string& code) const {
    std::string file = script_.file;
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.resize(dot);
    return file + "." + code + ".txt";
  }

  // Null when no translation into that language was passed in; otherwise it points into
  // translations_.
  const ScriptTranslation* translation(const std::string& code) const {
    for (const ScriptTranslation& t : translations_) {
      if (t.language == code) return &t;
    }
    return nullptr;
  }

  // A line's text and spoken form in a language.
  const ScriptLine* lineIn(const ScriptLine& line, const std::string& code) const {
    // The script is the source for its own language, so no translation file is searched. For the
    // others null means that the file or the line is absent, and callers have to test for it.
    if (code == script_.language) return &line;
    const ScriptTranslation* t = translation(code);
    if (!t) return nullptr;
    auto it = t->lines.find(line.id);
    return it == t->lines.end() ? nullptr : &it->second;
  }

  // The English text where there is one; otherwise the line as the script has it.
  std::string original(const ScriptLine& line) const {
    const ScriptLine* en = lineIn(line, kOriginalLanguage);
    return en ? en->text : line.text;
  }

  // The content build's input: each line's text (and spoken form) in every
  // language, grouped under the story's name.
  Json texts() const {
    Json entries = Json::object();
    for (const ScriptLine* line : scriptLines(script_)) {
      Json entry = {{"group", story_}};
      Json spoken = Json::object();
      for (const std::string& code : storyLanguages()) {
        const ScriptLine* in = lineIn(*line, code);
        entry[code] = in ? in->text : "";
        // Only the languages with a spoken form are entered, and the key is left out altogether
        // when none has one.
        if (in && !in->spoken.empty()) spoken[code] = in->spoken;
      }
      if (!spoken.empty()) entry["spoken"] = spoken;
      entries[line->id] = entry;
    }
    return {{"group", story_}, {"bank", story_ + "_voices"}, {"texts", entries}};
  }

  // Every line but the title is narrated, in every language.
  Json bank() const {
    Json collection = Json::array();
    for (const std::string& code : storyLanguages()) {
      Json narrations = Json::array();
      for (const ScriptLine* line : scriptLines(script_)) {
        // The title is told apart by address, which works because scriptLines() returns pointers
        // to the script's own lines. Comparing texts or ids would not be the same test.
        if (line == &script_.title) continue;
        const ScriptLine* in = lineIn(*line, code);
        // With no voice named, line "story2_3" in "es" gets "voice/es/story2_3.wav".
        narrations.push_back(
            {{"stringId", line->id},
             {"voice", in && !in->voice.empty() ? in->voice
                                                : fmt::format("voice/{}/{}.wav", code, line->id)}});
      }
      collection.push_back({{"languageId", code}, {"narrations", narrations}});
    }
    return {{"kind", "TrSoundsData"}, {"voicesCollection", collection}};
  }

  // -- pictures ------------------------------------------------------------

  // A sprite is its picture, its description, or a drawing the content build
  // renders into the picture.
  std::string picture(const ScriptLine& line, const std::string& given,
                      const ScriptPlace& givenPlace) {
    // A line that names no picture uses its id: "story2_4" means "pictures/story2_4", which may
    // also be drawn from "art/story2_4.svg". The 9 below is the length of "pictures/".
    const std::string sprite = given.empty() ? "pictures/" + line.id : given;
    const bool drawn =
        sprite.rfind("pictures/", 0) == 0 && content_.has("art/" + sprite.substr(9) + ".svg");
    if (!drawn && !content_.has(sprite + ".png") && !content_.has(sprite + ".json")) {
      // A picture named in the script is reported where it is named, a default one at the line
      // itself. The sprite name is returned either way, so the build goes on to find further
      // faults.
      error(given.empty() ? line.place : givenPlace,
            fmt::format("picture not found: {} (no {}.png{})", sprite, sprite,
                        sprite.rfind("pictures/", 0) == 0
                            ? fmt::format(", nor art/{}.svg to draw it from", sprite.substr(9))
                            : ""));
    }
    return sprite;
  }

  // `index` counts frames along the path the child takes, not within the parent: after a decision
  // at F2, the first frame of Branch_A is ".../Branch_A/F3". Path and index must both come from
  // the same number.
  L::FrameSpec frameSpec(const ScriptFrame& f, const std::string& parent, int index) {
    L::FrameSpec spec;
    spec.path = fmt::format("{}/F{}", parent, index);
    spec.textId = f.line.id;
    spec.text = original(f.line);
    spec.picture = picture(f.line, f.picture, f.picturePlace);
    spec.index = index;
    spec.bank = bank_;
    spec.video = f.video;
    spec.decision = !f.choices.empty();
    return spec;
  }

  L::ChoiceSpec choiceSpec(const ScriptChoice& c, const std::string& path, Json place) {
    L::ChoiceSpec spec;
    // True when the branch opens directly on another decision, with no plain frame before it.
    spec.thenDecision = !c.branch.empty() && !c.branch.front().choices.empty();
    spec.path = path;
    spec.textId = c.line.id;
    spec.text = original(c.line);
    spec.picture = picture(c.line, c.picture, c.picturePlace);
    spec.bank = bank_;
    spec.place = std::move(place);
    return spec;
  }

  // The last frame of a path ends the story; it repeats the end prompt after
  // the prompt of the frame before it.
  static void endsStory(L::FrameSpec& spec, bool afterDecision) {
    spec.press = L::FramePress::StoryEnd;
    spec.last = true;
    // Names the prompt to follow: "Choose" if the frame before was a decision, "Next" if it was a
    // plain frame.
    spec.after = afterDecision ? "Choose" : "Next";
  }

  // Frames in a row with no decision among them, from `index` on, under
  // `parent`; the last ends the story when `lastEnds`.
  std::vector<L::FrameSpec> row(const std::vector<ScriptFrame>& frames, const std::string& parent,
                                int index, bool lastEnds, bool afterDecision) {
    std::vector<L::FrameSpec> specs;
    for (size_t i = 0; i < frames.size(); ++i) {
      specs.push_back(frameSpec(frames[i], parent, index + static_cast<int>(i)));
      if (lastEnds && i + 1 == frames.size()) {
        // `afterDecision` matters only to a row of one frame, whose last frame directly follows
        // the decision. In a row of three the last follows a plain frame, so it gets "Next"
        // whatever was passed.
        endsStory(specs.back(), specs.size() == 1 && afterDecision);
      }
    }
    return specs;
  }

  // Specs become finished nodes here, so choices and other children have to be added to a spec
  // before this call.
  static Json frames(const std::vector<L::FrameSpec>& specs) {
    Json out = Json::array();
    for (const L::FrameSpec& s : specs) out.push_back(L::frame(s));
    return out;
  }

  static std::vector<Json> list(const Json& array) { return {array.begin(), array.end()}; }

  // -- the three shapes of a story -----------------------------------------

  void linear(Json& strip) { strip = frames(row(script_.frames, L::kStrip, 0, true, false)); }

  // No decision may follow in `frames` (a branch of a decision that allows
  // none there); each is reported.
  void noDecisions(const std::vector<ScriptFrame>& frames, const std::string& why) {
    // Goes down into the choices' branches as well, so a decision nested deeper is reported too.
    for (const ScriptFrame& f : frames) {
      if (!f.choices.empty()) error(f.line.idPlace, why);
      for (const ScriptChoice& c : f.choices) noDecisions(c.branch, why);
    }
  }

  // `most` is 3 for a top-level decision and 2 for one inside a branch, and it also picks the
  // message. The count is only reported; callers limit their own loops, since building goes on.
  void choiceCount(const ScriptFrame& f, int most) {
    const int n = static_cast<int>(f.choices.size());
    if (n < 2 || n > most) {
      error(f.line.idPlace,
            most == 3
                ? fmt::format("a decision has two or three choices; this one has {}", n)
                : fmt::format("a decision inside a branch has two choices; this one has {}", n));
    }
  }

  void branchesNeeded(const ScriptFrame& f) {
    for (const ScriptChoice& c : f.choices) {
      if (c.branch.empty()) error(c.line.idPlace, "choice with no branch");
    }
  }

  // Frames up to and with the first decision, and those after it: where the
  // decision's branches meet again (a gather). Gathered frames hold no
  // decision of their own.
  std::pair<std::vector<ScriptFrame>, std::vector<ScriptFrame>> splitAtDecision(
      const std::vector<ScriptFrame>& frames) {
    // With a decision third among five frames, the head is the first three and the gather the last
    // two. With no decision, everything is head and the gather is empty. Callers take the head's
    // last frame, so `frames` must not be empty.
    size_t at = 0;
    while (at < frames.size() && frames[at].choices.empty()) ++at;
    if (at == frames.size()) return {frames, {}};
    std::vector<ScriptFrame> head(frames.begin(), frames.begin() + static_cast<long>(at) + 1);
    std::vector<ScriptFrame> gather(frames.begin() + static_cast<long>(at) + 1, frames.end());
    noDecisions(gather, "a decision after branches meet again: the player's tree has none there");
    return {head, gather};
  }

  // Takes `a` by value and extends the copy, so the script's own frames stay as they are for the
  // next branch.
  static std::vector<ScriptFrame> joined(std::vector<ScriptFrame> a,
                                         const std::vector<ScriptFrame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  // Choices opening branches: a tree of two levels at most (StoryTelling).
  // Where branches meet again, each branch goes on with the gathered frames
  // (the same lines, voices and pictures on every path), unless it ends
  // early with `end`.
  void tree(Json& strip, std::vector<Json>& stripComponents) {
    const auto [top, gather] = splitAtDecision(script_.frames);
    const ScriptFrame& decision = top.back();
    choiceCount(decision, 3);
    branchesNeeded(decision);
    // The decision's index on the strip; branches number their frames from d + 1. The head does
    // not end the story, since the branches do.
    const int d = static_cast<int>(top.size()) - 1;
    std::vector<L::FrameSpec> head = row(top, L::kStrip, 0, false, false);
    std::vector<Json> firstChoices;
    const auto places = L::choicePlaces(static_cast<int>(decision.choices.size()));
    std::vector<Json> firstBranches, secondBranches;
    // Extra choices were reported by choiceCount() and are left out, as there are letters and
    // branches for three only.
    for (size_t i = 0; i < decision.choices.size() && i < 3; ++i) {
      const ScriptChoice& c = decision.choices[i];
      const std::string x = letter(static_cast<int>(i));
      L::ChoiceSpec cs = choiceSpec(c, fmt::format("{}/F{}/Choice_{}", L::kStrip, d, x),
                                    places[std::min<size_t>(i, places.size() - 1)]);
      cs.clicked = {L::call(L::kStrip, "StoryTelling", "Open" + x)};
      firstChoices.push_back(L::choice(cs));
      // Already reported by branchesNeeded(); skipped because the code below takes the last frame
      // of the branch.
      if (c.branch.empty()) continue;
      // What follows this choice's branch: the gathered frames, or nothing when the branch ends
      // the story. If A ends and B does not, with G1 and G2 gathered, Branch_A holds only its own
      // frames and Branch_B has G1 and G2 after its own.
      const std::vector<ScriptFrame> onward = c.ends ? std::vector<ScriptFrame>{} : gather;
      const auto [own, ownGather] = splitAtDecision(c.branch);
      const std::string branchPath = L::kStrip + "/Branch_" + x;
      const ScriptFrame& end = own.back();
      // No second decision, so `own` is the whole branch, and with the gathered frames it runs to
      // the end of the story.
      if (end.choices.empty()) {
        firstBranches.push_back(L::branch(
            "Branch_" + x, list(frames(row(joined(own, onward), branchPath, d + 1, true, true)))));
        continue;
      }
      std::vector<L::FrameSpec> specs = row(own, branchPath, d + 1, false, true);
      choiceCount(end, 2);
      branchesNeeded(end);
      // The second decision's index: with d = 2 and two frames in `own`, these are F3 and F4, so e
      // is 4 and the second-level branches start at F5.
      const int e = d + static_cast<int>(own.size());
      const auto second = L::choicePlaces(2);
      for (size_t k = 0; k < end.choices.size() && k < 2; ++k) {
        const ScriptChoice& c2 = end.choices[k];
        const std::string xk = x + std::to_string(k + 1);
        L::ChoiceSpec s2 =
            choiceSpec(c2, fmt::format("{}/F{}/Choice_{}", branchPath, e, k + 1), second[k]);
        s2.clicked = {L::call(L::kStrip, "StoryTelling", "Open" + xk)};
        // Added while the frame is still a spec; the first-level branch is made into nodes only
        // after this loop.
        specs.back().children.push_back(L::choice(s2));
        noDecisions(c2.branch, "the player's tree has two levels of decisions; this is a third");
        if (c2.branch.empty()) continue;
        // The path runs on outwards: its own frames, then those gathered inside the first branch,
        // then those gathered at the top level. With `end` it stops after its own.
        const std::vector<ScriptFrame> path =
            c2.ends ? c2.branch : joined(joined(c2.branch, ownGather), onward);
        // Second-level branches are placed directly on the strip, beside the first-level ones, so
        // their frame paths begin at the strip and not at the branch that leads to them.
        secondBranches.push_back(
            L::branch("Branch_" + xk,
                      list(frames(row(path, L::kStrip + "/Branch_" + xk, e + 1, true, true)))));
      }
      firstBranches.push_back(L::branch("Branch_" + x, list(frames(specs))));
    }
    head.back().children = firstChoices;
    strip = frames(head);
    for (Json& b : firstBranches) strip.push_back(std::move(b));
    for (Json& b : secondBranches) strip.push_back(std::move(b));
    // StoryTelling names all nine branches; those this story lacks are empty.
    Json teller = {{"kind", "StoryTelling"}};
    for (const char* name : {"A", "B", "C", "A1", "A2", "B1", "B2", "C1", "C2"}) {
      const std::string node = std::string("Branch_") + name;
      // Runs after the real branches are on the strip, so that only the missing names get an empty
      // one. Every name is then given to the component with a path to a node that exists.
      const bool present =
          std::any_of(strip.begin(), strip.end(), [&](const Json& n) { return n["name"] == node; });
      if (!present) strip.push_back(L::branch(node, {}));
      teller[node] = L::kStrip + "/" + node;
    }
    stripComponents.push_back(teller);
  }

  // Every option once, in any order, coming back after each; then the story
  // goes on after the decision (FiestaStory).
  void options(Json& strip, std::vector<Json>& stripComponents) {
    // Needs a decision among the top-level frames, as the search below has no other stop;
    // compile() calls this only when it found one.
    const std::vector<ScriptFrame>& top = script_.frames;
    size_t at = 0;
    while (top[at].choices.empty()) ++at;
    const ScriptFrame& decision = top[at];
    const std::string decisionPath = fmt::format("{}/F{}", L::kStrip, at);
    const int d = static_cast<int>(at);
    if (decision.choices.size() != 3) {
      error(decision.line.idPlace, fmt::format("choose: all takes three choices; this one has {}",
                                               decision.choices.size()));
    }
    branchesNeeded(decision);
    std::vector<ScriptFrame> after(top.begin() + static_cast<long>(at) + 1, top.end());
    // The options lead back to the decision, so the frames after it are what ends the story.
    if (after.empty()) {
      error(decision.choosePlace,
            "after choose: all the story goes on below the choices, but no frame follows");
    }
    noDecisions(after, "a story with choose: all has one decision");
    std::vector<ScriptFrame> before(top.begin(), top.begin() + static_cast<long>(at) + 1);
    std::vector<L::FrameSpec> head = row(before, L::kStrip, 0, false, false);
    const std::string fiesta = "FiestaStory";
    const std::string mark = decisionPath + "/Mark";
    const auto places = L::choicePlaces(3);
    // The most frames in any option's branch; it sets where the numbering of the final branch
    // starts.
    int longest = 0;
    std::vector<Json> branches;
    for (size_t i = 0; i < decision.choices.size() && i < 3; ++i) {
      const ScriptChoice& c = decision.choices[i];
      const std::string x = letter(static_cast<int>(i));
      const int n = static_cast<int>(i);
      L::ChoiceSpec cs = choiceSpec(c, decisionPath + "/Option_" + x, places[i]);
      // The mark leaves with the choice; a taken option is hidden.
      cs.clicked = {L::call(mark, "GroupAlpha", "setAlpha", 0),
                    L::call(L::kStrip, fiesta, "Open" + x)};
      // Undoes the hiding done by a click: the mark is shown again and sent to this option's
      // position, which is 1 for option B.
      cs.preAudio = {L::call(mark, "GroupAlpha", "setAlpha", 1),
                     L::call(mark, "PiratesCircleMark", "GotoAndPlay", n)};
      head.back().children.push_back(L::choice(cs));
      if (c.ends) error(c.endPlace, "an option's branch comes back to the choices: no end here");
      noDecisions(c.branch, "a story with choose: all has one decision");
      if (c.branch.empty()) continue;
      longest = std::max(longest, static_cast<int>(c.branch.size()));
      std::vector<L::FrameSpec> specs =
          row(c.branch, L::kStrip + "/Branch_" + x, d + 1, false, true);
      // The last frame of an option's branch does not end the story as in tree(), so it is marked
      // by hand after row() was told not to end it.
      specs.back().press = L::FramePress::BranchEnded;
      specs.back().thenDecision = true;  // back to the options
      branches.push_back(L::branch("Branch_" + x, list(frames(specs))));
    }
    // Added after the options, as the decision's last child; the calls above reach it under the
    // decision's path as "Mark".
    head.back().children.push_back(
        L::optionsMark(decisionPath, static_cast<int>(decision.choices.size())));
    strip = frames(head);
    for (Json& b : branches) strip.push_back(std::move(b));
    // Numbered past the longest option: with the decision at F2 and branches of 2, 3 and 1 frames,
    // the options use up to F5 and the final branch starts at F6.
    if (!after.empty()) {
      strip.push_back(L::branch("Branch_Final", list(frames(row(after, L::kStrip + "/Branch_Final",
                                                                d + 1 + longest, true, false)))));
    }
    Json controller = {{"kind", fiesta}};
    // All three branches and options are named without a test, since any other number of choices
    // was reported above and the result is then dropped.
    for (int i = 0; i < 3; ++i)
      controller["Branch_" + letter(i)] = L::kStrip + "/Branch_" + letter(i);
    controller["Branch_Final"] = L::kStrip + "/Branch_Final";
    // The decision's own index, the frame the child comes back to after an option.
    controller["ReturnFrameIndex"] = d;
    for (int i = 0; i < 3; ++i)
      controller["Option_" + letter(i)] = decisionPath + "/Option_" + letter(i);
    stripComponents.push_back(controller);
  }

  const StoryScript& script_;
  const std::vector<ScriptTranslation>& translations_;
  const std::string story_;
  const StoryContent& content_;
  std::vector<ScriptError>& errors_;
  const std::string bank_;
};

}  // namespace

std::optional<CompiledStory> compileStory(const StoryScript& script,
                                          const std::vector<ScriptTranslation>& translations,
                                          const std::string& story, const StoryContent& content,
                                          std::vector<ScriptError>& errors) {
  // Without this an empty script would pass through as a story with no decision and could come out
  // as a scene without frames.
  if (script.frames.empty()) return std::nullopt;  // the parser said why
  return Compiler(script, translations, story, content, errors).compile();
}

}  // namespace nuko
