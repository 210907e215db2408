/*
 * Checks the Translation service: how it settles on a language, how each lookup falls back, what
 * it does when the table is missing or damaged, and how string ids are formed. Tests of the
 * service start a World on a content folder with a device language name, take the service from
 * GetInstance(), often set SelectedLanguage, and compare the results. The chosen index and the
 * code used for reading are checked separately, since a chosen language may be absent from the
 * table.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "localization/Translation.h"
#include "platform/core/Uuid.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"

namespace nuko::test {
namespace {

const char* kContent = NUKO_TEST_DATA "/localization";

// The label form of getString() needs no real TextLabel, just a setText(). The starting text tells
// an empty string that was written from no write at all.
struct FakeLabel {
  std::string text = "untouched";
  void setText(std::string t) { text = std::move(t); }
};

TEST(TranslationTest, LoadsTheLanguagesTableOnceAtCreation) {
  World world;
  Runtime& rt = world.start(kContent, "French");
  Translation& t = Translation::GetInstance();
  EXPECT_EQ(&t, &Translation::GetInstance());
  // Creating the service loads the table but chooses no language, even though the device reports
  // French; the choice waits for a lookup.
  EXPECT_EQ(t.SelectedLanguage, -1);
  ASSERT_NE(t.table(), nullptr);
  EXPECT_EQ(t.table()->nextStringId, 7);
  ASSERT_TRUE(t.table()->Languages);
  EXPECT_EQ(t.table()->Languages->size(), 4u);
  EXPECT_EQ(t.table()->OriginalText.translations[0].grougId, "menu");
  EXPECT_TRUE(rt.log().entries().empty());
}

// The first World is gone before the second starts. An index of 9 that outlived it would show up
// as something other than -1.
TEST(TranslationTest, EachRuntimeStartsWithAFreshService) {
  {
    World world;
    world.start(kContent, "French");
    Translation::GetInstance().SelectedLanguage = 9;
  }
  World world;
  world.start(kContent, "French");
  EXPECT_EQ(Translation::GetInstance().SelectedLanguage, -1);
}

// The field names are also the JSON keys, in this order and with this spelling, "grougId"
// included. Renaming a field would change the stored format of the table.
TEST(TranslationTest, StoredFieldNamesAreTheTableFormat) {
  std::vector<std::string> names;
  for (const auto& f : classInfoOf<TranslationData>().fields()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"nextStringId", "OriginalText", "Languages"}));
  Json entry = FieldCodec<TranslationData::TranslationEntry>::write({"g", "s", "t"});
  EXPECT_EQ(entry.dump(), R"({"grougId":"g","stringId":"s","translation":"t"})");
  Json language = FieldCodec<TranslationData::Language>::write({"fr", {}});
  EXPECT_EQ(language.dump(), R"({"languageId":"fr","translations":[]})");
}

// The index is the choice that gets stored, the code is what the table can serve. They part when
// the table lacks the language: Spanish stores 1 but reads as "en".
struct DeviceCase {
  const char* device;
  int32_t index;
  const char* code;  // what getSystemLanguage returns with the test table
};

TEST(TranslationTest, FirstRunTakesTheLanguageFromTheDevice) {
  const DeviceCase cases[] = {
      {"English", 2, "en"},
      {"Chinese Traditional", 2, "en"},
      {"Chinese", 2, "en"},
      {"Klingon", 2, "en"},
      {"", 2, "en"},
      {"Turkish", 11, "tk"},
      {"French", 7, "fr"},
      {"Spanish", 1, "en"},  // chosen, but the table has no "es"
      {"Chinese Simplified", 4, "en"},
      {"Russian", 10, "en"},
  };
  for (const DeviceCase& c : cases) {
    // Both -1 and 0 count as "not chosen yet", so either one sends the service to the device name.
    // A name it does not know, or an empty one, gives English, index 2.
    for (int32_t start : {-1, 0}) {
      World world;
      world.start(kContent, c.device);
      Translation& t = Translation::GetInstance();
      t.SelectedLanguage = start;
      EXPECT_EQ(t.getSystemLanguage(), c.code) << c.device;
      EXPECT_EQ(t.SelectedLanguage, c.index) << c.device;
    }
  }
}

// languageToString() answers from the map without asking the table: Japanese gives "ja" here,
// while getSystemLanguage() with Japanese chosen gives "en".
TEST(TranslationTest, TheDeviceMapCoversEveryNamedLanguage) {
  World world;
  world.start(kContent, "English");
  Translation& t = Translation::GetInstance();
  const std::pair<const char*, const char*> map[] = {
      {"Spanish", "es"},  {"Portuguese", "pt"}, {"Chinese Simplified", "zh"},
      {"Japanese", "ja"}, {"Korean", "ko"},     {"French", "fr"},
      {"Italian", "it"},  {"German", "de"},     {"Russian", "ru"},
      {"Turkish", "tk"},  {"English", "en"},    {"Chinese Traditional", "en"},
  };
  for (auto [name, code] : map) EXPECT_EQ(t.languageToString(name), code) << name;
  // Starts from an index other than French's 7, so that a stray write by the map would be noticed.
  t.SelectedLanguage = 3;
  t.languageToString("French");
  EXPECT_EQ(t.SelectedLanguage, 3);  // the map alone never chooses
}

TEST(TranslationTest, AChosenLanguageMissingFromTheTableReadsAsEnglish) {
  World world;
  world.start(kContent, "French");
  Translation& t = Translation::GetInstance();
  t.SelectedLanguage = 5;  // "ja"
  EXPECT_EQ(t.getSystemLanguage(), "en");
  // The fallback is for reading only. Storing "en" here would lose the user's choice of Japanese.
  EXPECT_EQ(t.SelectedLanguage, 5);
  EXPECT_EQ(t.getString("hello"), "Hello");
}

// 12 is the first index past the codes, as Turkish has 11. Turkish is also the device language
// because its index differs from the English default of 2, which proves that the device was asked
// again.
TEST(TranslationTest, AnIndexAboveTheCodeTableCountsAsNoChoice) {
  for (int32_t bad : {12, 99, 1 << 30}) {
    World world;
    world.start(kContent, "Turkish");
    Translation& t = Translation::GetInstance();
    t.SelectedLanguage = bad;
    EXPECT_EQ(t.getSystemLanguage(), "tk") << bad;
    EXPECT_EQ(t.SelectedLanguage, 11) << bad;
  }
}

// One row holds the answers of all the lookup forms to the same id, since they do not treat an
// empty translation alike.
struct LookupCase {
  const char* id;
  const char* label;     // getString into a label
  const char* string;    // getString(str)
  const char* inFrench;  // getStringByLanguage(str, French)
  const char* inGerman;  // not in the table: straight to the strings as written
};

TEST(TranslationTest, LookupsFallBackInTheirOwnOrder) {
  World world;
  world.start(kContent, "French");
  Translation& t = Translation::GetInstance();
  t.SelectedLanguage = 7;
  // French is chosen. For "empty" the label form writes the empty translation, the string forms
  // treat it as absent and return the id, and German, not being in the table, goes to the strings
  // as written. An id absent from French falls to those strings next ("only_original"), and then
  // to the id itself: "english_only" never borrows the English text. Ids match by exact case, so
  // "upper" does not find "Upper", and of two entries with one id the first wins ("twice").
  const LookupCase cases[] = {
      {"hello", "Bonjour", "Bonjour", "Bonjour", "hello as written"},
      {"empty", "", "empty", "empty", "Empty as written"},
      {"only_original", "Written once", "Written once", "Written once", "Written once"},
      {"blank_original", "", "", "", ""},
      {"english_only", "english_only", "english_only", "english_only", "english_only"},
      {"missing", "missing", "missing", "missing", "missing"},
      {"HELLO", "HELLO", "HELLO", "HELLO", "HELLO"},
      {"upper", "upper", "upper", "upper", "upper"},
      {"Upper", "Majuscule", "Majuscule", "Majuscule", "Upper"},
      {"twice", "premier", "premier", "premier", "first original"},
      {"", "", "", "", ""},
  };
  for (const LookupCase& c : cases) {
    FakeLabel label;
    t.getString(label, c.id);
    EXPECT_EQ(label.text, c.label) << c.id;
    EXPECT_EQ(t.getString(c.id), c.string) << c.id;
    EXPECT_EQ(t.getStringByLanguage(c.id, "French"), c.inFrench) << c.id;
    EXPECT_EQ(t.getStringByLanguage(c.id, "German"), c.inGerman) << c.id;
  }
  EXPECT_EQ(t.SelectedLanguage, 7);
}

TEST(TranslationTest, TheLookupInAGivenLanguageNeitherChoosesNorFallsBackToEnglish) {
  World world;
  world.start(kContent, "French");
  Translation& t = Translation::GetInstance();
  // Japanese is not in the table. getString() would read English and give "Hello"; this lookup
  // goes to the strings as written instead.
  EXPECT_EQ(t.getStringByLanguage("hello", "Japanese"), "hello as written");
  EXPECT_EQ(t.getStringByLanguage("hello", "Turkish"), "Merhaba");
  EXPECT_EQ(t.getStringByLanguage("hello", "English"), "Hello");
  // Still -1: naming the language in the call avoids the choice from the device that getString()
  // would make.
  EXPECT_EQ(t.SelectedLanguage, -1);
}

// Only the presence of the id among the strings as written counts. A blank text there is enough,
// while an entry found just in the English list is not.
TEST(TranslationTest, TheEntryTestLooksAtTheStringsAsWritten) {
  World world;
  world.start(kContent, "French");
  Translation& t = Translation::GetInstance();
  EXPECT_TRUE(t.isTranslatedString("hello"));
  EXPECT_TRUE(t.isTranslatedString("blank_original"));
  EXPECT_FALSE(t.isTranslatedString("english_only"));
  EXPECT_FALSE(t.isTranslatedString("Hello"));
}

TEST(TranslationTest, WithoutATableEveryLookupGivesTheId) {
  TempDir empty;
  World world;
  Runtime& rt = world.start(empty.path(), "Turkish");
  Translation& t = Translation::GetInstance();
  // A second call must not report the missing table again; the log counts below depend on it.
  Translation::GetInstance();
  EXPECT_EQ(t.table(), nullptr);
  ASSERT_EQ(rt.log().entries().size(), 1u);
  EXPECT_EQ(rt.log().entries()[0].level, LogLevel::Info);
  EXPECT_EQ(rt.log().entries()[0].text, "Translations: Try create without TranslationData");

  FakeLabel label;
  t.getString(label, "hello");
  EXPECT_EQ(label.text, "hello");
  EXPECT_EQ(t.SelectedLanguage, 11);  // still chosen from the device
  EXPECT_EQ(t.getSystemLanguage(), "en");
  EXPECT_EQ(t.getString("hello"), "hello");
  EXPECT_EQ(t.getStringByLanguage("hello", "Turkish"), "hello");
  EXPECT_FALSE(t.isTranslatedString("hello"));
  EXPECT_EQ(rt.log().entries().size(), 1u);
}

// A null list makes the whole table unusable: "a" has the text "A" among the strings as written,
// yet every lookup returns the id. The language is still chosen from the device, index 7.
TEST(TranslationTest, ATableWithoutItsLanguagesListActsAsNoTable) {
  TempDir dir;
  dir.writeJson("resources/languages.json",
                {{"kind", "TranslationData"},
                 {"OriginalText",
                  {{"languageId", ""},
                   {"translations", {{{"grougId", ""}, {"stringId", "a"}, {"translation", "A"}}}}}},
                 {"Languages", nullptr}});
  World world;
  world.start(dir.path(), "French");
  Translation& t = Translation::GetInstance();
  ASSERT_NE(t.table(), nullptr);
  EXPECT_FALSE(t.table()->Languages);
  FakeLabel label;
  t.getString(label, "a");
  EXPECT_EQ(label.text, "a");
  EXPECT_EQ(t.getString("a"), "a");
  EXPECT_EQ(t.getStringByLanguage("a", "French"), "a");
  EXPECT_FALSE(t.isTranslatedString("a"));
  EXPECT_EQ(t.getSystemLanguage(), "en");
  EXPECT_EQ(t.SelectedLanguage, 7);
}

// Here the "Languages" key is left out rather than null, which leaves a list that is present but
// empty. The strings as written then still answer, so "a" gives "A".
TEST(TranslationTest, AnEmptyLanguagesListFallsBackToTheStringsAsWritten) {
  TempDir dir;
  dir.writeJson(
      "resources/languages.json",
      {{"kind", "TranslationData"},
       {"OriginalText",
        {{"languageId", ""},
         {"translations", {{{"grougId", ""}, {"stringId", "a"}, {"translation", "A"}}}}}}});
  World world;
  world.start(dir.path(), "French");
  Translation& t = Translation::GetInstance();
  EXPECT_EQ(t.getString("a"), "A");
  EXPECT_TRUE(t.isTranslatedString("a"));
  EXPECT_EQ(t.getSystemLanguage(), "en");
}

// The number 3 stands where a string is expected. The load fails as a whole, with one error and
// then the same message as for a missing table, and no partly filled table is kept.
TEST(TranslationTest, ADamagedTableIsReportedAndTheServiceGoesOnWithoutIt) {
  TempDir dir;
  dir.writeJson("resources/languages.json",
                {{"kind", "TranslationData"}, {"Languages", {{{"languageId", 3}}}}});
  World world;
  Runtime& rt = world.start(dir.path(), "French");
  Translation& t = Translation::GetInstance();
  EXPECT_EQ(t.table(), nullptr);
  EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
  EXPECT_TRUE(rt.log().contains("Translations: Try create without TranslationData"));
  EXPECT_EQ(t.getString("x"), "x");
}

TEST(TranslationTest, AHandBuiltTableAnswersOnceIndexed) {
  TranslationData data;
  data.OriginalText.translations = {{"", "a", "A"}};
  data.Languages->push_back({"en", {{"", "a", "eh"}}});
  // Comes after the entries are in place, because the slot and position lookups below rely on the
  // index it builds.
  data.buildIndex();
  int32_t slot = data.slotOf("a");
  ASSERT_GE(slot, 0);
  EXPECT_EQ(data.entryAt(data.languagePosition("en"), slot)->translation, "eh");
  // Position -1 means the strings as written. That is also what languagePosition() returns for an
  // absent language, so its result can be passed straight on and falls back by itself.
  EXPECT_EQ(data.entryAt(-1, slot)->translation, "A");
  EXPECT_EQ(data.languagePosition("fr"), -1);
  // An unknown id can be passed on in the same way and gives null, as does a position past the
  // last language.
  EXPECT_EQ(data.entryAt(-1, data.slotOf("b")), nullptr);
  EXPECT_EQ(data.entryAt(5, slot), nullptr);
}

TEST(TranslationTest, StringIdsAreOneToSixteenLowerCaseHexDigits) {
  Runtime rt;
  const std::regex form("[0-9a-f]{1,16}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string id = Translation::NextStringId();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  // Ids are not required to be unique: up to nine repeats in 200 draws still pass.
  EXPECT_GT(seen.size(), 190u);
}

TEST(TranslationTest, StringIdArithmeticWrapsAndPrintsTwosComplement) {
  std::array<uint8_t, 16> zeros{};
  std::array<uint8_t, 16> ones{};
  ones.fill(0xff);  // 256^16 wraps to 0
  std::array<uint8_t, 16> two{};
  two[3] = 1;
  // The expected ids fit this sum: multiply together each byte plus one, subtract the ticks, keep
  // 64 bits and print them as hex without leading zeros. Sixteen zero bytes give 1, so 2 ticks
  // make -1, printed as sixteen f's; -0xfff ticks make 1 + 0xfff = 0x1000; INT64_MIN adds 2^63 to
  // the 1.
  struct Case {
    std::array<uint8_t, 16> uuid;
    int64_t ticks;
    const char* id;
  } cases[] = {
      {zeros, 0, "1"},
      {zeros, 2, "ffffffffffffffff"},
      {ones, 0, "0"},
      {ones, -255, "ff"},
      {two, 0, "2"},
      {zeros, -0x0fffLL, "1000"},
      {zeros, INT64_MIN, "8000000000000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(Translation::formatStringId(c.uuid, c.ticks), c.id);
}

TEST(TranslationTest, ResetLanguageRunsTheInstalledWalk) {
  World world;
  Runtime& rt = world.start(kContent, "French");
  SceneNode& root = rt.createRoot("Main");
  Translation& t = Translation::GetInstance();
  // The walk is process-wide: the real one comes back whatever happens here.
  struct RestoreWalk {
    Translation::RefreshWalk walk = Translation::refreshWalk();
    // Runs on every way out of the test, a failed ASSERT included, so later tests find the real
    // walk in place.
    ~RestoreWalk() { Translation::setRefreshWalk(walk); }
  } restore;
  ASSERT_NE(restore.walk, nullptr);  // the localized components installed theirs
  // Static, so that the lambda below can reach it without a capture. It is cleared separately
  // because a static keeps its value if the test runs again in the same process.
  static SceneNode* walked = nullptr;
  walked = nullptr;
  Translation::setRefreshWalk(nullptr);
  t.resetLanguage(root);  // nothing installed: nothing happens
  Translation::setRefreshWalk([](Translation&, SceneNode& r) { walked = &r; });
  t.resetLanguage(root);
  EXPECT_EQ(walked, &root);
}

}  // namespace
}  // namespace nuko::test
