// The checks of `nuko check` that know the app's components: texts every
// language can show, voices every language can hear, story buttons that
// lead somewhere, presses that call something, pictures that exist.

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "audio/TrSoundsData.h"
#include "audio/UITrSound.h"
#include "host/checks/ContentCheck.h"
#include "localization/TrImage.h"
#include "localization/TrString.h"
#include "localization/TrText.h"
#include "localization/TrTexture.h"
#include "localization/Translation.h"
#include "localization/TranslationData.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Sprite.h"
#include "story/FrameDefinition.h"
#include "story/SelectionClickedQuad.h"

namespace nuko {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

template <class F>
void eachComponent(const std::vector<CheckedScene>& scenes, F&& f) {
  for (const CheckedScene& scene : scenes) {
    for (const auto& root : scene.roots) {
      root->walk(
          [&](SceneNode& n) {
            for (const auto& c : n.components()) f(scene, n, *c);
            return true;
          },
          true);
    }
  }
}

std::string where(const CheckedScene& scene, const SceneNode& node, const Component& c) {
  return fmt::format("{}: {} ({})", scene.file, node.path(), c.classInfo().name());
}

// The languages some narration bank of the scenes speaks.
std::set<std::string> narrationLanguages(const std::vector<CheckedScene>& scenes) {
  std::set<std::string> out;
  eachComponent(scenes, [&](const CheckedScene&, SceneNode&, Component& c) {
    auto* voice = dynamic_cast<UITrSound*>(&c);
    if (!voice || !voice->soundData) return;
    for (const auto& nar : voice->soundData->voicesCollection) out.insert(nar.languageId);
  });
  return out;
}

// Every string id the scenes ask for is in the strings as written and in
// every language of the table (the components lower-case their ids). A
// language the content offers (it has narration, or other texts of the same
// scene) would show the English text under its own voice: an error. A
// language the content does not claim at all only gets a warning.
void checkTexts(Runtime& rt, const std::vector<CheckedScene>& scenes, CheckReport& report) {
  struct Use {
    const CheckedScene* scene;
    std::string at;
    std::string id;
  };
  std::vector<Use> uses;
  bool localized = false;
  eachComponent(scenes, [&](const CheckedScene& s, SceneNode& n, Component& c) {
    auto use = [&](const std::string& rawId) {
      if (!rawId.empty()) uses.push_back({&s, where(s, n, c), lower(rawId)});
    };
    if (auto* t = dynamic_cast<TrText*>(&c)) use(t->stringId);
    if (auto* t = dynamic_cast<TrString*>(&c)) {
      for (const auto& e : t->strings) use(e.stringId);
    }
    localized = localized || dynamic_cast<TrText*>(&c) || dynamic_cast<TrString*>(&c) ||
                dynamic_cast<TrImage*>(&c) || dynamic_cast<TrTexture*>(&c) ||
                dynamic_cast<UITrSound*>(&c);
  });
  if (!localized) return;  // nothing asks for the table
  std::string error;
  auto table = rt.resources().loadResource<TranslationData>("languages", error);
  if (!table) {
    report.error("resources/languages.json", error.empty() ? "no translation table" : error);
    return;
  }
  auto has = [](const TranslationData::Language& lang, const std::string& id) {
    for (const auto& e : lang.translations) {
      if (e.stringId == id) return true;
    }
    return false;
  };
  std::set<std::string> ids;
  for (const Use& u : uses) ids.insert(u.id);
  auto tally = [&](const TranslationData::Language& lang) {
    size_t n = 0;
    for (const std::string& id : ids) n += has(lang, id) ? 1 : 0;
    // The strings as written may also be listed among the languages.
    size_t& counted = report.summary().texts[lang.languageId];
    counted = std::max(counted, n);
  };
  tally(table->OriginalText);
  if (table->Languages) {
    for (const auto& lang : *table->Languages) tally(lang);
  }
  const std::set<std::string> spoken = narrationLanguages(scenes);
  // Whether `lang` translates some text of `scene`.
  auto claimsScene = [&](const TranslationData::Language& lang, const CheckedScene* scene) {
    for (const Use& u : uses) {
      if (u.scene == scene && has(lang, u.id)) return true;
    }
    return false;
  };
  // A translation that is there but says nothing: the child sees no text.
  auto blank = [](const TranslationData::Language& lang, const std::string& id) {
    for (const auto& e : lang.translations) {
      if (e.stringId == id) return e.translation.find_first_not_of(" \t\r\n") == std::string::npos;
    }
    return false;
  };
  std::set<std::string> reported;
  std::set<std::pair<std::string, std::string>> reportedMissing;
  for (const Use& u : uses) {
    const bool first = reported.insert(u.id).second;
    if (first && !has(table->OriginalText, u.id)) {
      report.error(u.at, fmt::format("string id \"{}\" is not in the strings as written", u.id));
    }
    if (first && blank(table->OriginalText, u.id)) {
      report.error(u.at, fmt::format("string id \"{}\" is blank in the strings as written (the "
                                     "child would see no text)",
                                     u.id));
    }
    if (first && table->Languages) {
      for (const auto& lang : *table->Languages) {
        if (blank(lang, u.id)) {
          report.error(u.at, fmt::format("string id \"{}\" is blank in \"{}\" (the child would "
                                         "see no text)",
                                         u.id, lang.languageId));
        }
      }
    }
    if (!table->Languages) continue;
    for (const auto& lang : *table->Languages) {
      if (has(lang, u.id) || !reportedMissing.insert({u.id, lang.languageId}).second) continue;
      if (spoken.count(lang.languageId) || claimsScene(lang, u.scene)) {
        report.error(u.at, fmt::format("string id \"{}\" has no \"{}\" translation, though the "
                                       "content offers \"{}\" (the child would read the text as "
                                       "written)",
                                       u.id, lang.languageId, lang.languageId));
      } else {
        report.warning(
            u.at, fmt::format("string id \"{}\" has no \"{}\" translation", u.id, lang.languageId));
      }
    }
  }
}

// Every narration id has a clip in every language the translation table
// offers (the bank answers only for the language in use).
void checkVoices(Runtime& rt, const std::vector<CheckedScene>& scenes, CheckReport& report) {
  std::string error;
  auto table = rt.resources().loadResource<TranslationData>("languages", error);
  std::vector<std::string> codes;
  if (table && table->Languages) {
    for (const auto& l : *table->Languages) codes.push_back(l.languageId);
  }
  std::set<std::pair<const TrSoundsData*, std::string>> seen;
  std::set<const TrSoundsData*> banks;
  eachComponent(scenes, [&](const CheckedScene& s, SceneNode& n, Component& c) {
    auto* voice = dynamic_cast<UITrSound*>(&c);
    if (!voice || !voice->soundData) return;
    if (banks.insert(voice->soundData.get()).second) {
      // A run looks up the clips of its own language only: the check looks
      // up every language's, so that a clip missing in any is reported.
      for (const Narration& nar : voice->soundData->voicesCollection) voice->soundData->lines(nar);
    }
    for (const std::string& id : voice->soundId) {
      if (!seen.insert({voice->soundData.get(), id}).second) continue;
      std::vector<std::string> missing;
      std::vector<std::string> present;
      for (const std::string& code : codes) {
        bool languageInBank = false;
        for (const auto& nar : voice->soundData->voicesCollection) {
          languageInBank = languageInBank || nar.languageId == code;
        }
        if (!languageInBank) continue;  // a bank may speak fewer languages
        (voice->soundData->getAudioClip(id, code) ? present : missing).push_back(code);
      }
      for (const std::string& code : present) ++report.summary().clips[code];
      if (!missing.empty()) {
        report.error(where(s, n, c),
                     fmt::format("narration \"{}\" of {} has no clip in {}", id,
                                 voice->soundData->assetName(), fmt::join(missing, ", ")));
      }
    }
  });
}

// Story buttons (bound to LoadStory with an index) lead to a scene.
void checkStoryButtons(Runtime&, const std::vector<CheckedScene>& scenes, CheckReport& report) {
  static const Name kLoadStory("LoadStory");
  std::set<int> indices;
  std::map<int, std::string> failed;
  for (const CheckedScene& s : scenes) {
    indices.insert(s.buildIndex);
    if (!s.built) failed[s.buildIndex] = s.file;
  }
  eachComponent(scenes, [&](const CheckedScene& s, SceneNode& n, Component& c) {
    auto* button = dynamic_cast<ButtonControl*>(&c);
    if (!button) return;
    for (const EventBinding& b : button->onClick.bindings()) {
      const int32_t* arg = b.arg.get<int32_t>();
      if (b.method != kLoadStory || !arg) continue;
      if (auto f = failed.find(*arg); f != failed.end()) {
        report.error(where(s, n, c),
                     fmt::format("story button opens build index {}, whose scene {} failed to "
                                 "load (see its error)",
                                 *arg, f->second));
      } else if (!indices.count(*arg)) {
        report.error(where(s, n, c), fmt::format("story button opens build index {}, which has no "
                                                 "scene in the manifest",
                                                 *arg));
      }
    }
  });
}

// The branch an "Open<X>" binding shows: the field "Branch_<X>" of the
// component it calls, as a node path. Empty when the binding opens no branch;
// `names` is set when the component has such a field.
std::string openedBranch(const EventBinding& b, bool& names) {
  names = false;
  const std::string& method = b.method.str();
  if (method.rfind("Open", 0) != 0 || method.size() <= 4) return {};
  std::vector<const Component*> targets;
  if (const Component* target = b.component.get()) {
    targets.push_back(target);
  } else if (const SceneNode* n = b.node.get()) {
    for (const auto& comp : n->components()) targets.push_back(comp.get());
  }
  for (const Component* target : targets) {
    const auto* field = target->classInfo().field("Branch_" + method.substr(4));
    if (!field) continue;
    names = true;
    Json written = field->write(*target);
    if (written.is_string()) return written.get<std::string>();
  }
  return {};
}

// Every press leads somewhere: a button or a choice calls something, a
// choice's branch is a node of its scene, and a choice of a frame whose
// other choices open branches opens one too.
void checkPresses(Runtime&, const std::vector<CheckedScene>& scenes, CheckReport& report) {
  eachComponent(scenes, [&](const CheckedScene& s, SceneNode& n, Component& c) {
    if (auto* button = dynamic_cast<ButtonControl*>(&c)) {
      if (button->onClick.bindings().empty())
        report.error(where(s, n, c), "the button's onClick calls nothing");
    }
  });
  for (const CheckedScene& s : scenes) {
    auto findNode = [&](const std::string& path) -> const SceneNode* {
      for (const auto& root : s.roots) {
        const SceneNode* found = nullptr;
        root->walk(
            [&](SceneNode& m) {
              if (!found && m.path() == path) found = &m;
              return !found;
            },
            true);
        if (found) return found;
      }
      return nullptr;
    };
    for (const auto& root : s.roots) {
      for (FrameDefinition* frame : root->getComponentsInChildren<FrameDefinition>(true)) {
        if (!frame->IsDecisionFrame) continue;
        struct Taken {
          SelectionClickedQuad* choice;
          bool opens = false;
        };
        std::vector<Taken> choices;
        for (SelectionClickedQuad* q :
             frame->node().getComponentsInChildren<SelectionClickedQuad>(true)) {
          Taken t{q};
          const std::string at = where(s, q->node(), *q);
          if (q->clicked.bindings().empty()) report.error(at, "the choice's clicked calls nothing");
          for (const EventBinding& b : q->clicked.bindings()) {
            bool names = false;
            const std::string branch = openedBranch(b, names);
            if (!names) continue;
            if (branch.empty() || !findNode(branch)) {
              report.error(at, fmt::format("the choice's clicked calls {}, whose branch \"{}\" "
                                           "is no node of the scene",
                                           b.method.str(), branch));
            } else {
              t.opens = true;
            }
          }
          choices.push_back(t);
        }
        const bool branches =
            std::any_of(choices.begin(), choices.end(), [](const Taken& t) { return t.opens; });
        for (const Taken& t : choices) {
          if (branches && !t.opens && !t.choice->clicked.bindings().empty())
            report.error(where(s, t.choice->node(), *t.choice),
                         "the choice's clicked opens no branch, though the other choices of its "
                         "frame do: it leads nowhere");
        }
      }
    }
  }
}

// Pictures named by the scenes' sprites can be read.
void checkPictures(Runtime& rt, const std::vector<CheckedScene>& scenes, CheckReport& report) {
  std::set<std::string> seen;
  std::set<std::string> sprites;
  auto checkSprite = [&](const std::string& at, const std::shared_ptr<const Sprite>& sprite) {
    if (sprite && sprites.insert(sprite->assetName()).second) ++report.summary().pictures;
    if (!sprite || sprite->picture().empty() || !seen.insert(sprite->picture()).second) return;
    if (!rt.resources().exists(sprite->picture())) {
      report.error(at, fmt::format("picture \"{}\" of sprite \"{}\" cannot be read (run "
                                   "tools/build-content.py?)",
                                   sprite->picture(), sprite->name()));
    }
  };
  eachComponent(scenes, [&](const CheckedScene& s, SceneNode& n, Component& c) {
    if (auto* image = dynamic_cast<ImageView*>(&c)) checkSprite(where(s, n, c), image->sprite());
  });
}

// Animation cues name an operation of a component on the animated node that
// takes the cue's argument, as scene event bindings must.
void checkCues(Runtime&, const std::vector<CheckedScene>& scenes, CheckReport& report) {
  eachComponent(scenes, [&](const CheckedScene& s, SceneNode& n, Component& c) {
    auto* animator = dynamic_cast<AnimationController*>(&c);
    if (!animator || !animator->Graph) return;
    for (const AnimationState& state : animator->Graph->states) {
      for (const AnimationCue& cue : state.cues) {
        ++report.summary().cues;
        const size_t count = cue.arg.isNone() ? 0 : 1;
        bool fits = false;
        for (const auto& other : n.components()) {
          const MethodInfo* m = other->classInfo().resolve(cue.method, count);
          fits = fits || (m && (m->arity == 0 || valueKindFits(m->params[0], cue.arg.kind())));
        }
        if (fits) continue;
        report.error(where(s, n, c),
                     fmt::format("animation cue \"{}\" of state \"{}\" at {:g} s in {}: no "
                                 "component on \"{}\" has an operation \"{}\" taking {}",
                                 cue.method.str(), state.name.str(), cue.time,
                                 animator->Graph->assetName(), n.path(), cue.method.str(),
                                 count ? fmt::format("({})", valueKindName(cue.arg.kind()))
                                       : std::string("no argument")));
      }
    }
  });
}

}  // namespace

std::vector<ContentCheck> appContentChecks() {
  return {{"cues", checkCues},       {"pictures", checkPictures},
          {"presses", checkPresses}, {"story buttons", checkStoryButtons},
          {"texts", checkTexts},     {"voices", checkVoices}};
}

}  // namespace nuko
