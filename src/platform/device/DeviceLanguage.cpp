/*
 * Turns language names and POSIX locales into DeviceLanguage values, gives the names back, and
 * picks a decimal separator for a language. A locale loses its encoding and modifier first; then
 * its language part is looked up in kCodes, except for Chinese, where the script or region picks
 * one of three values. The environment lookup feeds the same path with the first locale variable
 * that is not empty.
 */
#include "platform/device/DeviceLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace nuko {
namespace {

// Makes the name and the value from one token, so the text in the table cannot drift from the
// enumerator.
#define NUKO_LANG(n)                              \
  EnumEntry {                                     \
#n, static_cast < int32_t>(DeviceLanguage::n) \
  }
constexpr std::array kEntries{
    NUKO_LANG(Afrikaans),
    NUKO_LANG(Arabic),
    NUKO_LANG(Basque),
    NUKO_LANG(Belarusian),
    NUKO_LANG(Bulgarian),
    NUKO_LANG(Catalan),
    NUKO_LANG(Chinese),
    NUKO_LANG(ChineseSimplified),
    NUKO_LANG(ChineseTraditional),
    NUKO_LANG(Czech),
    NUKO_LANG(Danish),
    NUKO_LANG(Dutch),
    NUKO_LANG(English),
    NUKO_LANG(Estonian),
    NUKO_LANG(Faroese),
    NUKO_LANG(Finnish),
    NUKO_LANG(French),
    NUKO_LANG(German),
    NUKO_LANG(Greek),
    NUKO_LANG(Hebrew),
    NUKO_LANG(Hungarian),
    NUKO_LANG(Icelandic),
    NUKO_LANG(Indonesian),
    NUKO_LANG(Italian),
    NUKO_LANG(Japanese),
    NUKO_LANG(Korean),
    NUKO_LANG(Latvian),
    NUKO_LANG(Lithuanian),
    NUKO_LANG(Norwegian),
    NUKO_LANG(Polish),
    NUKO_LANG(Portuguese),
    NUKO_LANG(Romanian),
    NUKO_LANG(Russian),
    NUKO_LANG(SerboCroatian),
    NUKO_LANG(Slovak),
    NUKO_LANG(Slovenian),
    NUKO_LANG(Spanish),
    NUKO_LANG(Swedish),
    NUKO_LANG(Thai),
    NUKO_LANG(Turkish),
    NUKO_LANG(Ukrainian),
    NUKO_LANG(Vietnamese),
    NUKO_LANG(Hindi),
    NUKO_LANG(Unknown),
};
#undef NUKO_LANG

// ISO 639 codes of the locale's language part.
struct CodeEntry {
  std::string_view code;
  DeviceLanguage language;
};
// The size is written out, so a new row needs a higher count. Too high a count would leave rows
// with an empty code, which match a locale without a language part, such as "_US", and give the
// first enumerator, Afrikaans. Chinese has no row because deviceLanguageFromLocale handles "zh"
// before it searches here.
constexpr std::array<CodeEntry, 44> kCodes{{
    {"af", DeviceLanguage::Afrikaans},     {"ar", DeviceLanguage::Arabic},
    {"eu", DeviceLanguage::Basque},        {"be", DeviceLanguage::Belarusian},
    {"bg", DeviceLanguage::Bulgarian},     {"ca", DeviceLanguage::Catalan},
    {"cs", DeviceLanguage::Czech},         {"da", DeviceLanguage::Danish},
    {"nl", DeviceLanguage::Dutch},         {"en", DeviceLanguage::English},
    {"et", DeviceLanguage::Estonian},      {"fo", DeviceLanguage::Faroese},
    {"fi", DeviceLanguage::Finnish},       {"fr", DeviceLanguage::French},
    {"de", DeviceLanguage::German},        {"el", DeviceLanguage::Greek},
    {"he", DeviceLanguage::Hebrew},        {"iw", DeviceLanguage::Hebrew},
    {"hu", DeviceLanguage::Hungarian},     {"is", DeviceLanguage::Icelandic},
    {"id", DeviceLanguage::Indonesian},    {"in", DeviceLanguage::Indonesian},
    {"it", DeviceLanguage::Italian},       {"ja", DeviceLanguage::Japanese},
    {"ko", DeviceLanguage::Korean},        {"lv", DeviceLanguage::Latvian},
    {"lt", DeviceLanguage::Lithuanian},    {"nb", DeviceLanguage::Norwegian},
    {"nn", DeviceLanguage::Norwegian},     {"no", DeviceLanguage::Norwegian},
    {"pl", DeviceLanguage::Polish},        {"pt", DeviceLanguage::Portuguese},
    {"ro", DeviceLanguage::Romanian},      {"ru", DeviceLanguage::Russian},
    {"sh", DeviceLanguage::SerboCroatian}, {"hr", DeviceLanguage::SerboCroatian},
    {"sr", DeviceLanguage::SerboCroatian}, {"sk", DeviceLanguage::Slovak},
    {"sl", DeviceLanguage::Slovenian},     {"es", DeviceLanguage::Spanish},
    {"sv", DeviceLanguage::Swedish},       {"th", DeviceLanguage::Thai},
    {"tr", DeviceLanguage::Turkish},       {"uk", DeviceLanguage::Ukrainian},
}};

// Brings both sides of a name comparison to one form: "Chinese Simplified" becomes
// "chinesesimplified".
std::string folded(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '-' || c == '_') continue;
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  // The cast keeps the argument of std::tolower in range for bytes above 127 where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Chinese: a script subtag decides, else the region (Taiwan, Hong Kong and
// Macau write Traditional), else no script is known.
DeviceLanguage chineseOf(std::string_view rest) {
  std::string r = lowerAscii(rest);
  // A script is found anywhere in the text, while the regions below must match the whole of it.
  if (r.find("hant") != std::string::npos) return DeviceLanguage::ChineseTraditional;
  if (r.find("hans") != std::string::npos) return DeviceLanguage::ChineseSimplified;
  for (std::string_view region : {"tw", "hk", "mo"}) {
    if (r == region) return DeviceLanguage::ChineseTraditional;
  }
  for (std::string_view region : {"cn", "sg"}) {
    if (r == region) return DeviceLanguage::ChineseSimplified;
  }
  // The caller also takes this result as "not decided yet" and goes on to the next part of the
  // locale.
  return DeviceLanguage::Chinese;
}

}  // namespace

std::span<const EnumEntry> enumEntries(DeviceLanguage) {
  return kEntries;
}

const char* deviceLanguageName(DeviceLanguage language) {
  for (const EnumEntry& e : kEntries) {
    if (e.value == static_cast<int32_t>(language)) return e.name;
  }
  return "Unknown";
}

std::optional<DeviceLanguage> parseDeviceLanguage(std::string_view name) {
  // An empty name folds to an empty key, which matches no entry and gives nullopt.
  std::string key = folded(name);
  for (const EnumEntry& e : kEntries) {
    if (folded(e.name) == key) return static_cast<DeviceLanguage>(e.value);
  }
  return std::nullopt;
}

DeviceLanguage deviceLanguageFromLocale(std::string_view locale) {
  // Drop the encoding and the modifier: "es_ES.UTF-8@euro" -> "es_ES".
  locale = locale.substr(0, locale.find_first_of(".@"));
  // Runs after the cut, so "C.UTF-8" counts as "C" too. The comparison is case-sensitive.
  if (locale.empty() || locale == "C" || locale == "POSIX") return DeviceLanguage::English;
  // Without a separator sep is npos, and substr then takes the whole text as the language.
  size_t sep = locale.find_first_of("_-");
  std::string lang = lowerAscii(locale.substr(0, sep));
  std::string_view rest =
      sep == std::string_view::npos ? std::string_view() : locale.substr(sep + 1);
  if (lang == "zh") {
    // "zh_Hant_TW": the script, if any, comes before the region.
    std::string_view script = rest;
    if (auto more = rest.find_first_of("_-"); more != std::string_view::npos) {
      // For "zh_Hant_HK" the rest is "Hant_HK", and "Hant" alone gives Traditional. If the first
      // part decides nothing, it is dropped and the remainder is tried.
      DeviceLanguage byScript = chineseOf(rest.substr(0, more));
      if (byScript != DeviceLanguage::Chinese) return byScript;
      script = rest.substr(more + 1);
    }
    return chineseOf(script);
  }
  for (const CodeEntry& c : kCodes) {
    if (c.code == lang) return c.language;
  }
  return DeviceLanguage::Unknown;
}

std::string_view decimalSeparator(DeviceLanguage language) {
  // Languages not listed get a comma, so a new enumerator that writes 2.5 must be added to the
  // cases.
  switch (language) {
    case DeviceLanguage::English:
    case DeviceLanguage::Chinese:
    case DeviceLanguage::ChineseSimplified:
    case DeviceLanguage::ChineseTraditional:
    case DeviceLanguage::Japanese:
    case DeviceLanguage::Korean:
    case DeviceLanguage::Thai:
    case DeviceLanguage::Hebrew:
    case DeviceLanguage::Hindi:
    case DeviceLanguage::Arabic:
    case DeviceLanguage::Unknown:
      return ".";
    default:
      return ",";
  }
}

DeviceLanguage deviceLanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first variable that is not empty decides, and later ones are not read: LC_ALL=C with
    // LANG=de_DE gives English.
    if (v && *v) return deviceLanguageFromLocale(v);
  }
  return DeviceLanguage::English;
}

}  // namespace nuko
