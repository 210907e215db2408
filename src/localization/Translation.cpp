/*
 * Turns string ids into text in the language in use. The first GetInstance on a thread loads the
 * table and notes where each language code has its record. A lookup then goes from
 * SelectedLanguage through codeInUse to that position and its entry, with the original text and
 * the id itself as fallbacks.
 */
#include "localization/Translation.h"

#include <fmt/format.h>

#include "platform/core/LocalTicks.h"
#include "platform/core/Uuid.h"
#include "platform/scene/Runtime.h"

namespace nuko {

thread_local std::unique_ptr<Translation> Translation::instance;
// A fresh process has no service yet. The refresh walk is code, not state,
// and stays installed.
void Translation::resetProcessState() { instance.reset(); }

namespace {

// Index of "en" in languageCodes(). It serves both as the device map's default and as the fallback
// of codeInUse.
constexpr int32_t kEnglish = 2;

// One pointer shared by the whole process, while the service instance is per thread.
Translation::RefreshWalk gRefreshWalk = nullptr;

struct DeviceLanguageRow {
  std::string_view name;
  int32_t index;
};
// The device language map. Any other name, English among them, maps to 2.
constexpr DeviceLanguageRow kDeviceLanguages[] = {
    {"Spanish", 1},
    {"Portuguese", 3},
    {"Chinese Simplified", 4},
    {"ChineseSimplified", 4},
    {"Japanese", 5},
    {"Korean", 6},
    {"French", 7},
    {"Italian", 8},
    {"German", 9},
    {"Russian", 10},
    {"Turkish", 11},
};

}  // namespace

// A code's place here is its language index: SelectedLanguage, kDeviceLanguages, kEnglish and
// codePositions_ count on the same order. For example, "French" maps to 7, and place 7 holds "fr".
// A new order would change what an already chosen index means.
const std::array<std::string, Translation::kLanguageCount + 1>& Translation::languageCodes() {
  static const std::array<std::string, kLanguageCount + 1> codes = {
      "none", "es", "en", "pt", "zh", "ja", "ko", "fr", "it", "de", "ru", "tk"};
  return codes;
}

int32_t Translation::deviceLanguageIndex(std::string_view language) {
  for (const DeviceLanguageRow& row : kDeviceLanguages) {
    if (row.name == language) return row.index;
  }
  return kEnglish;
}

Translation& Translation::GetInstance() {
  if (instance) return *instance;
  instance.reset(new Translation());
  Runtime& runtime = Runtime::current();
  std::string error;
  ResourceStore& store = runtime.resources();
  instance->translationData = store.loadResource<TranslationData>("languages", error);
  // Without languages every code stays at -1, meaning absent. The loop below starts at 1, so
  // "none" stays at -1 as well.
  instance->codePositions_.fill(-1);
  if (instance->hasLanguages()) {
    for (size_t c = 1; c < instance->codePositions_.size(); ++c) {
      instance->codePositions_[c] = instance->translationData->languagePosition(languageCodes()[c]);
    }
  }
  if (!instance->translationData) {
    // A table that is there but unreadable is worth its own error line.
    if (store.exists("resources/languages.json")) runtime.log().error(error);
    runtime.log().info("Translations: Try create without TranslationData");
  }
  return *instance;
}

int32_t Translation::codeInUse() {
  // An index above the table can only come from a damaged settings file:
  // treat it as no choice rather than read past the table.
  if (SelectedLanguage <= 0 || SelectedLanguage > kLanguageCount) {
    SelectedLanguage =
        deviceLanguageIndex(deviceLanguageName(Runtime::current().device().language));
  }
  // The index is 1 to 11 by now. With 7 selected and no "fr" record the result is 2, but
  // SelectedLanguage stays 7. The result is also 2 when English has no record, so callers must
  // still check its position for -1.
  return codePositions_[SelectedLanguage] >= 0 ? SelectedLanguage : kEnglish;
}

const std::string& Translation::getSystemLanguage() {
  return languageCodes()[codeInUse()];
}

const std::string& Translation::languageToString(std::string_view language) const {
  return languageCodes()[deviceLanguageIndex(language)];
}

std::string Translation::labelText(std::string_view str) {
  // Runs before the table check, so the device's language is stored in SelectedLanguage even when
  // there is no table.
  int32_t code = codeInUse();
  if (!hasLanguages()) return std::string(str);
  const TranslationData& t = *translationData;
  int32_t slot = t.slotOf(str);
  if (int32_t position = codePositions_[code]; position >= 0) {
    if (auto* e = t.entryAt(position, slot)) return e->translation;
  }
  if (auto* e = t.entryAt(-1, slot)) return e->translation;
  return std::string(str);
}

// Needs hasLanguages() to be true, as the table is dereferenced unchecked. An entry with an empty
// translation gives the id at once; only a missing entry leads on to the original text, which is
// returned even when empty.
std::string Translation::lookUp(int32_t position, std::string_view str) const {
  const TranslationData& t = *translationData;
  int32_t slot = t.slotOf(str);
  if (position >= 0) {
    if (auto* e = t.entryAt(position, slot)) {
      return e->translation.empty() ? std::string(str) : e->translation;
    }
  }
  if (auto* e = t.entryAt(-1, slot)) return e->translation;
  return std::string(str);
}

std::string Translation::getString(std::string_view str) {
  int32_t code = codeInUse();
  if (!hasLanguages()) return std::string(str);
  return lookUp(codePositions_[code], str);
}

// Neither reads nor sets SelectedLanguage. A language without a record has position -1, which
// sends lookUp straight to the original text.
std::string Translation::getStringByLanguage(std::string_view str, std::string_view sysLanguage) {
  if (!hasLanguages()) return std::string(str);
  return lookUp(codePositions_[deviceLanguageIndex(sysLanguage)], str);
}

bool Translation::isTranslatedString(std::string_view stringId) const {
  if (!hasLanguages()) return false;
  // An id found only in a language record has a slot but no original entry, so the answer for it
  // is false.
  return translationData->entryAt(-1, translationData->slotOf(stringId)) != nullptr;
}

std::string Translation::formatStringId(const std::array<uint8_t, 16>& uuid, int64_t ticks) {
  // Unsigned arithmetic wraps modulo 2^64, as the signed product is meant to.
  uint64_t p = 1;
  // Adding 1 keeps a zero byte from making the whole product 0. With sixteen zero bytes p is 1:
  // ticks of 1 then give "0", and ticks of 2 wrap round to "ffffffffffffffff".
  for (uint8_t b : uuid) p *= static_cast<uint64_t>(b) + 1;
  p -= static_cast<uint64_t>(ticks);
  return fmt::format("{:x}", p);
}

std::string Translation::NextStringId() {
  return formatStringId(Uuid::random(Runtime::current().random()).bytes, LocalTicks::now());
}

void Translation::resetLanguage(SceneNode& root) {
  if (gRefreshWalk) gRefreshWalk(*this, root);
}

// Replaces any walk set before; null turns resetLanguage back into a call that does nothing. The
// result is always true.
bool Translation::setRefreshWalk(RefreshWalk walk) {
  gRefreshWalk = walk;
  return true;
}

Translation::RefreshWalk Translation::refreshWalk() {
  return gRefreshWalk;
}

}  // namespace nuko
