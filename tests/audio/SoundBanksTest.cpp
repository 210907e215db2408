/*
 * Checks the two kinds of sound bank: SoundsData, which finds a clip by index, and TrSoundsData,
 * which finds a narration by id within one language. Some tests fill a bank in code to check the
 * lookup alone; others write content files and load them through the runtime, to check the file
 * format and when clips are fetched. For the narrations, the translation table and the device's
 * language together decide which language is searched.
 */
#include <gtest/gtest.h>

#include "audio/SoundsData.h"
#include "audio/TrSoundsData.h"
#include "localization/Translation.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"

namespace nuko::test {
namespace {

// Index 0 means "no sound": it gives none although the list holds a clip there. Usable indices
// therefore run from 1 to size - 1, here 1 and 2.
TEST(SoundsDataTest, EntryZeroAndIndicesOutsideTheListGiveNone) {
  SoundsData bank;
  for (const char* n : {"zero", "one", "two"}) bank.sounds.push_back({n, AudioClip::make(n, 1)});
  struct Case {
    int32_t index;
    const char* clip;  // null: none
  };
  const Case cases[] = {{0, nullptr}, {-1, nullptr}, {3, nullptr}, {1, "one"}, {2, "two"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    auto got = bank.getAudioClip(c.index);
    if (!c.clip) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->name(), c.clip);
    }
  }
  EXPECT_EQ(SoundsData().getAudioClip(1), nullptr);
}

TEST(SoundsDataTest, LoadsFromADataFile) {
  World world;
  const TempDir& content = world.content;
  // Entry zero has a null clip, which the loader must accept, as position 0 stands for no sound.
  content.write("data/bank.json",
                R"({"kind":"SoundsData","sounds":[{"name":"silence","audio":null},)"
                R"({"name":"purr","audio":"sounds/purr.wav"}]})");
  // A one-sample WAV is enough for a clip.
  const unsigned char wav[] = {'R',  'I',  'F', 'F', 38,   0,    0, 0, 'W', 'A', 'V', 'E',
                               'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                               0x22, 0x56, 0,   0,   0x44, 0xAC, 0, 0, 2,   0,   16,  0,
                               'd',  'a',  't', 'a', 2,    0,    0, 0, 0,   0};
  // The length is passed because the data contains zero bytes; a string made from the pointer
  // alone would end at the first of them.
  content.write("sounds/purr.wav", std::string(reinterpret_cast<const char*>(wav), sizeof wav));
  Runtime& rt = world.start();
  std::string error;
  // The bank is asked for without the .json extension.
  auto bank = rt.resources().load<SoundsData>("data/bank", error);
  ASSERT_TRUE(bank) << error;
  ASSERT_NE(bank->getAudioClip(1), nullptr);
  EXPECT_EQ(bank->getAudioClip(1)->name(), "purr");
  EXPECT_EQ(bank->getAudioClip(0), nullptr);
}

// The log lines that name `what`.
size_t logged(Runtime& rt, const std::string& what) {
  size_t n = 0;
  // The comparison adds 1 for a matching line and 0 otherwise, so an entry counts once however
  // often it contains the text.
  for (const LogEntry& e : rt.log().entries()) n += e.text.find(what) != std::string::npos;
  return n;
}

// A run hears one language: a bank's lines of another are looked up only
// when that language is first asked for, and a clip missing there is
// logged then, where the bank's file has it. Lines not of the shape of a
// bank's still fail the bank as it loads.
TEST(TrSoundsDataTest, ALanguagesLinesAreLookedUpWhenItIsFirstAskedFor) {
  World world;
  const TempDir& content = world.content;
  // The Spanish clip is deliberately not written to the content folder, while the English one is.
  // The order matters for the path checked below: Spanish is at index 1 of voicesCollection.
  content.write(
      "data/voices.json",
      R"({"kind":"TrSoundsData","voicesCollection":[)"
      R"({"languageId":"en","narrations":[{"stringId":"a","voice":"voice/en/a.wav"}]},)"
      R"({"languageId":"es","narrations":[{"stringId":"a","voice":"voice/es/a.wav"}]}]})");
  content.write("data/bad.json",
                R"({"kind":"TrSoundsData","voicesCollection":[)"
                R"({"languageId":"es","narrations":[{"stringId":"a","voice":5}]}]})");
  const unsigned char wav[] = {'R',  'I',  'F', 'F', 38,   0,    0, 0, 'W', 'A', 'V', 'E',
                               'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                               0x22, 0x56, 0,   0,   0x44, 0xAC, 0, 0, 2,   0,   16,  0,
                               'd',  'a',  't', 'a', 2,    0,    0, 0, 0,   0};
  content.write("voice/en/a.wav", std::string(reinterpret_cast<const char*>(wav), sizeof wav));
  Runtime& rt = world.start();
  std::string error;
  auto bank = rt.resources().load<TrSoundsData>("data/voices", error);
  ASSERT_TRUE(bank) << error;
  ASSERT_NE(bank->getAudioClip("a", "en"), nullptr);
  EXPECT_EQ(bank->getAudioClip("a", "en")->name(), "a");
  // The bank has loaded and answered for English, yet nothing about the absent Spanish clip has
  // been logged, which shows that it was not looked up.
  EXPECT_EQ(logged(rt, "voice/es/a.wav"), 0u);
  // Missing in Spanish: silence, and one warning at its place in the file.
  EXPECT_NE(bank->getAudioClip("a", "es"), nullptr);
  EXPECT_EQ(logged(rt, "data/voices.json: /voicesCollection/1/narrations/0/voice"), 1u);
  // Asking again must not look the clip up again, so the count of warnings stays at one.
  bank->getAudioClip("a", "es");
  EXPECT_EQ(logged(rt, "voice/es/a.wav"), 1u);

  // The number 5 is no asset name, so loading fails at once, before any language is asked for. The
  // error must give the place in the file.
  EXPECT_FALSE(rt.resources().load<TrSoundsData>("data/bad", error));
  EXPECT_NE(error.find("/voicesCollection/0/narrations/0/voice"), std::string::npos) << error;
  EXPECT_NE(error.find("expected an asset name or null"), std::string::npos) << error;
}

// Gives each language the same two ids but clips named after the language, such as "fr_s1_f1", so
// the name of a result tells which language answered.
void fillBank(TrSoundsData& bank, const std::vector<std::string>& languages) {
  for (const std::string& code : languages) {
    bank.voicesCollection.push_back({code,
                                     {{"s1_f0", AudioClip::make(code + "_s1_f0", 2)},
                                      {"s1_f1", AudioClip::make(code + "_s1_f1", 3)}}});
  }
}

// One lookup on a French device. tableHasFrench chooses the content folder, while bankLanguages
// lists what the bank itself holds; the two are set apart to show which of them decides.
struct NarrationCase {
  const char* what;
  std::vector<std::string> bankLanguages;
  bool tableHasFrench;
  const char* id;
  const char* clip;  // null: none
};

// The translation table picks the language and the bank follows. Without French in the table
// English is searched, even though the bank has French; with French in the table but not in the
// bank the answer is none, with no fallback to English.
TEST(TrSoundsDataTest, AnswersOnlyForTheLanguageInUse) {
  const NarrationCase cases[] = {
      {"French in table and bank", {"en", "fr"}, true, "s1_f1", "fr_s1_f1"},
      {"bank without French gives none", {"en", "es"}, true, "s1_f0", nullptr},
      {"table without French uses English", {"fr", "en"}, false, "s1_f0", "en_s1_f0"},
      {"ids match with case", {"en", "fr"}, true, "S1_F0", nullptr},
      {"a missing id gives none", {"en", "fr"}, true, "s9_f0", nullptr},
  };
  // Two content folders that differ only in whether the table lists French; the cases share them.
  TempDir withFrench, withoutFrench;
  for (TempDir* d : {&withFrench, &withoutFrench}) {
    std::string languages = R"({"languageId":"en","translations":[]})";
    if (d == &withFrench) languages += R"(,{"languageId":"fr","translations":[]})";
    d->write("resources/languages.json",
             R"({"kind":"TranslationData","OriginalText":{"languageId":"","translations":[]},)"
             R"("Languages":[)" +
                 languages + "]}");
  }
  for (const NarrationCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own World, started on the folder that suits it with a French device.
    World world;
    world.start(c.tableHasFrench ? withFrench.path() : withoutFrench.path(), "French");
    TrSoundsData bank;
    fillBank(bank, c.bankLanguages);
    auto got = bank.getAudioClip(c.id);
    // Asking settled the language from the device.
    EXPECT_EQ(Translation::GetInstance().SelectedLanguage, 7);
    if (!c.clip) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->name(), c.clip);
    }
  }
}

// Entries of the same language are not merged: the search settles on the first "en" entry, so "b",
// found only in the second, gives none.
TEST(TrSoundsDataTest, TheFirstNarrationOfALanguageIsTheOneSearched) {
  World world;
  world.start();  // an empty content folder, an English device
  TrSoundsData bank;
  bank.voicesCollection.push_back({"en", {{"a", AudioClip::make("first", 1)}}});
  bank.voicesCollection.push_back(
      {"en", {{"a", AudioClip::make("second", 1)}, {"b", AudioClip::make("b", 1)}}});
  EXPECT_EQ(bank.getAudioClip("a")->name(), "first");
  EXPECT_EQ(bank.getAudioClip("b"), nullptr);
  EXPECT_EQ(TrSoundsData().getAudioClip("a"), nullptr);
}

}  // namespace
}  // namespace nuko::test
