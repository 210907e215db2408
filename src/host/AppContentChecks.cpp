// The checks of `nuko check` that know the app's components: texts every
// language can show, voices every language can hear, story buttons that
// lead somewhere, pictures that exist.

#include <fmt/format.h>

#include <set>

#include "audio/TrSoundsData.h"
#include "audio/UITrSound.h"
#include "host/ContentCheck.h"
#include "localization/TrImage.h"
#include "localization/TrString.h"
#include "localization/TrText.h"
#include "localization/Translation.h"
#include "localization/TranslationData.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Sprite.h"

namespace nuko {
namespace {

std::string lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // of non-ASCII text can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Calls `f` with the scene, the node and the component, for the components met on a walk from each
// root. The checks below share it and pick out their own types with dynamic_cast.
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

// Builds the place shown in a report, such as "scene.json: Root/Title (TrText)".
std::string where(const CheckedScene& scene, const SceneNode& node, const Component& c) {
  return fmt::format("{}: {} ({})", scene.file, node.path(), c.classInfo().name());
}

// Every string id the scenes ask for is in the strings as written and in
// every language of the table (the components lower-case their ids).
void checkTexts(Runtime& rt, const std::vector<CheckedScene>& scenes, CheckReport& report) {
  std::string error;
  auto table = rt.resources().loadResource<TranslationData>("languages", error);
  if (!table) {
    // Without the table no id can be judged, so one error stands for the whole check. The fallback
    // text covers a null result that came with no message.
    report.error("resources/languages.json", error.empty() ? "no translation table" : error);
    return;
  }
  auto has = [](const TranslationData::Language& lang, const std::string& id) {
    for (const auto& e : lang.translations) {
      if (e.stringId == id) return true;
    }
    return false;
  };
  // Holds lower-cased ids, so "Home" and "home" are one entry.
  std::set<std::string> reported;
  auto checkId = [&](const std::string& at, const std::string& rawId) {
    if (rawId.empty()) return;
    std::string id = lower(rawId);
    // Marked before the lookups, so an id used in many places is reported at the first place met
    // and not again.
    if (!reported.insert(id).second) return;
    // Missing from the original strings is an error; missing from a language, below, is a warning.
    if (!has(table->OriginalText, id)) {
      report.error(at, fmt::format("string id \"{}\" is not in the strings as written", id));
    }
    // The list of languages is optional; without it the original strings alone are checked.
    if (!table->Languages) return;
    for (const auto& lang : *table->Languages) {
      if (!has(lang, id)) {
        report.warning(
            at, fmt::format("string id \"{}\" has no \"{}\" translation", id, lang.languageId));
      }
    }
  };
  eachComponent(scenes, [&](const CheckedScene& s, SceneNode& n, Component& c) {
    if (auto* t = dynamic_cast<TrText*>(&c)) checkId(where(s, n, c), t->stringId);
    // A TrString carries several ids, and each is checked under the same place.
    if (auto* t = dynamic_cast<TrString*>(&c)) {
      for (const auto& e : t->strings) checkId(where(s, n, c), e.stringId);
    }
  });
}

// Every narration id has a clip in every language the translation table
// offers (the bank answers only for the language in use).
void checkVoices(Runtime& rt, const std::vector<CheckedScene>& scenes, CheckReport& report) {
  std::string error;
  auto table = rt.resources().loadResource<TranslationData>("languages", error);
  std::vector<std::string> codes;
  // A table that cannot be loaded leaves `codes` empty, so nothing is reported here; checkTexts
  // reports the failed load.
  if (table && table->Languages) {
    for (const auto& l : *table->Languages) codes.push_back(l.languageId);
  }
  // Keyed by bank and id together: the same id in two banks is checked in both, while components
  // sharing a bank and an id cause one check.
  std::set<std::pair<const TrSoundsData*, std::string>> seen;
  eachComponent(scenes, [&](const CheckedScene& s, SceneNode& n, Component& c) {
    auto* voice = dynamic_cast<UITrSound*>(&c);
    // A voice component without a bank has nothing to look up, so its ids are passed over.
    if (!voice || !voice->soundData) return;
    for (const std::string& id : voice->soundId) {
      if (!seen.insert({voice->soundData.get(), id}).second) continue;
      std::vector<std::string> missing;
      std::vector<std::string> present;
      for (const std::string& code : codes) {
        bool languageInBank = false;
        // Tells a language the bank does not have from a line it lacks, since getAudioClip gives
        // null for both. With codes en, fr and de and a bank of en and fr, a line found just in en
        // is reported missing in fr, and de is skipped.
        for (const auto& nar : voice->soundData->voicesCollection) {
          languageInBank = languageInBank || nar.languageId == code;
        }
        if (!languageInBank) continue;  // a bank may speak fewer languages
        (voice->soundData->getAudioClip(id, code) ? present : missing).push_back(code);
      }
      // One error names the missing languages together. An id whose entry has a null voice counts
      // as missing too, as the lookup then gives no clip.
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
  // Collected from the scenes before the walk, so a button may lead to a scene that comes later in
  // the list.
  for (const CheckedScene& s : scenes) indices.insert(s.buildIndex);
  eachComponent(scenes, [&](const CheckedScene& s, SceneNode& n, Component& c) {
    auto* button = dynamic_cast<ButtonControl*>(&c);
    if (!button) return;
    // A button can have several bindings, and each is judged by itself.
    for (const EventBinding& b : button->onClick.bindings()) {
      const int32_t* arg = b.arg.get<int32_t>();
      // Bindings to other methods, and LoadStory bindings whose argument is not an int32_t, are
      // left alone.
      if (b.method != kLoadStory || !arg) continue;
      if (!indices.count(*arg)) {
        report.error(where(s, n, c), fmt::format("story button opens build index {}, which has no "
                                                 "scene in the manifest",
                                                 *arg));
      }
    }
  });
}

// Pictures named by the scenes' sprites can be read.
void checkPictures(Runtime& rt, const std::vector<CheckedScene>& scenes, CheckReport& report) {
  std::set<std::string> seen;
  auto checkSprite = [&](const std::string& at, const std::shared_ptr<const Sprite>& sprite) {
    // Keyed by picture, not by sprite: sprites cut from one picture cause one lookup, and a
    // missing picture is reported with the first sprite met. Images with no sprite, or a sprite
    // with no picture name, are skipped.
    if (!sprite || sprite->picture().empty() || !seen.insert(sprite->picture()).second) return;
    // Asks whether the resource exists; the picture is not decoded here.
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

// Initialising this constant is what registers the checks, so no other call is needed. The &&
// chain runs each registration after the one before returned true; a false result would leave the
// later checks unregistered.
const bool kRegistered = registerContentCheck({"texts", checkTexts}) &&
                         registerContentCheck({"voices", checkVoices}) &&
                         registerContentCheck({"story buttons", checkStoryButtons}) &&
                         registerContentCheck({"pictures", checkPictures});

}  // namespace
}  // namespace nuko
