#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/EnumEntry.h"

namespace nuko {

// The device's system language, by language name. The set is the one a
// phone reports; Chinese comes in three forms because a locale may name a
// script (Simplified, Traditional) or none.
enum class DeviceLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Hindi,
  Unknown,
};

std::span<const EnumEntry> enumEntries(DeviceLanguage);

// The language's name: "English", "ChineseSimplified", ...
const char* deviceLanguageName(DeviceLanguage language);
// A language by name. Case, spaces, '-' and '_' are ignored, so
// "Chinese Simplified" and "chinese-simplified" name ChineseSimplified.
std::optional<DeviceLanguage> parseDeviceLanguage(std::string_view name);
// The language of a POSIX locale such as "es_ES.UTF-8", "zh_CN", "zh_Hant_TW",
// "pt-BR". "C", "POSIX" and an empty locale read as English; a language the
// set does not hold reads as Unknown.
DeviceLanguage deviceLanguageFromLocale(std::string_view locale);
// The decimal separator numbers show with in the language: "," for the
// languages that write 2,5 (Spanish, French, German, Russian, ...), "." for
// the others.
std::string_view decimalSeparator(DeviceLanguage language);
// The process locale: the first of LC_ALL, LC_MESSAGES and LANG that is set.
DeviceLanguage deviceLanguageFromEnvironment();

}  // namespace nuko
