#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "localization/TranslationData.h"
#include "platform/device/DeviceLanguage.h"

namespace nuko {

class SceneNode;

// The translation service: the app's one translation table and the language
// index that text and narration follow. A plain object, one per thread like
// the runtime it reads from, created on first use.
class Translation {
 public:
  // Forgets the class-wide state, as a fresh process has none (a process
  // reset, run by each new runtime).
  static void resetProcessState();
  static constexpr int32_t kLanguageCount = 11;

  static Translation& GetInstance();

  // Index into the language code table; 0 or less means none chosen yet.
  int32_t SelectedLanguage = -1;

  // The code in use. Chooses the language from the device while none is
  // chosen (or the index is out of the table); "en" when the table lacks it.
  const std::string& getSystemLanguage();
  // The device language map, by language name; touches nothing.
  const std::string& languageToString(std::string_view language) const;
  const std::string& languageToString(DeviceLanguage language) const {
    return languageToString(deviceLanguageName(language));
  }

  // Writes the id's text into a label (anything with setText).
  template <class Label>
  requires requires(Label& l, std::string s) { l.setText(std::move(s)); }
  void getString(Label& component, std::string_view str) { component.setText(labelText(str)); }
  // The text a label shows for an id: an empty translation stays empty.
  std::string labelText(std::string_view str);
  // The id's text; an empty translation gives the id.
  std::string getString(std::string_view str);
  // The id's text in a device language, with no fallback to English.
  std::string getStringByLanguage(std::string_view str, std::string_view sysLanguage);
  std::string getStringByLanguage(std::string_view str, DeviceLanguage sysLanguage) {
    return getStringByLanguage(str, deviceLanguageName(sysLanguage));
  }
  // Whether the strings as written hold the id.
  bool isTranslatedString(std::string_view stringId) const;

  // A fresh id for an authoring tool: 1 to 16 lower-case hex digits.
  static std::string NextStringId();
  // Its arithmetic, from the UUID bytes and the local time in ticks.
  static std::string formatStringId(const std::array<uint8_t, 16>& uuid, int64_t ticks);

  // Refreshes the localized components under `root`. The walk belongs with
  // those components: their code installs it with setRefreshWalk; until then
  // the call does nothing.
  void resetLanguage(SceneNode& root);
  using RefreshWalk = void (*)(Translation& translation, SceneNode& root);
  static bool setRefreshWalk(RefreshWalk walk);
  static RefreshWalk refreshWalk();

  // The language code table: "none", then the eleven codes by index.
  static const std::array<std::string, kLanguageCount + 1>& languageCodes();
  // The index the device language map gives a language name (2 for any
  // name outside the map).
  static int32_t deviceLanguageIndex(std::string_view language);

  // The loaded table, or null.
  const TranslationData* table() const { return translationData.get(); }

  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;

 private:
  Translation() = default;
  // Index into the code table of the code in use (see getSystemLanguage).
  int32_t codeInUse();
  // Steps 2 to 4 of the string lookup, for the language at `position`.
  std::string lookUp(int32_t position, std::string_view str) const;
  bool hasLanguages() const { return translationData && translationData->Languages.has_value(); }

  static thread_local std::unique_ptr<Translation> instance;
  std::shared_ptr<const TranslationData> translationData;
  // Per code of the code table, the position of its first record in
  // `Languages` (-1 for none): worked out once, when the table is loaded.
  std::array<int32_t, kLanguageCount + 1> codePositions_{};
};

}  // namespace nuko
