/*
 * Checks how the settings travel between the shared record in memory and SaveGame.dat, which holds
 * compact JSON encoded as Base64. Most tests put something in the file's place, load it, and
 * compare the fields and the number of logged errors. Loading lays the usable keys over the record
 * and leaves the other fields as they were, so tests that go through several cases replace the
 * record with setSave(nullptr) in between. The later tests cover saving: what is kept aside, what
 * is cleaned up, and what a failed write leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "app/DontRemove.h"
#include "app/SGamePackageSave.h"
#include "app/SPermanetVariables.h"
#include "app/SSaveLoad.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"

namespace nuko::test {
namespace {

// The defaults with English chosen, as the app writes them.
const char* kEnglishDefaultsJson =
    R"({"m_Language":2,"m_FXVolume":1,"m_MusicVolume":1,"m_VoiceActive":true,"m_IsEnglishMode":true})";
// Spelled out instead of computed, so that a change of key order or spacing fails here even when
// encoding and decoding still agree with each other.
const char* kEnglishDefaultsFile =
    "eyJtX0xhbmd1YWdlIjoyLCJtX0ZYVm9sdW1lIjoxLCJtX011c2ljVm9sdW1lIjoxLCJtX1ZvaWNlQWN0aXZlIjp0cnVl"
    "LCJtX0lzRW5nbGlzaE1vZGUiOnRydWV9";

constexpr const char* kStartup = NUKO_TEST_DATA "/startup";

class SSaveLoadTest : public WorldTest {
 protected:
  SSaveLoadTest() { start(kStartup); }
  // The write limit is set through a free function and not on the fixture, so it is lifted here
  // even when a test stops early at a failed assertion.
  void TearDown() override { files::failWritesAfterBytesForTesting(std::nullopt); }

  void writeFile(const std::string& text) { data.write("SaveGame.dat", text); }
  // Takes plain JSON and encodes it, while writeFile stores its text as given, which the tests of
  // damaged files need.
  void writeJson(const std::string& json) { writeFile(base64::encode(json)); }
  // Counts since the log was last cleared, which is why loops that expect an exact number per case
  // clear it first.
  size_t errors() { return rt->log().count(LogLevel::Error); }
};

TEST_F(SSaveLoadTest, ThePathIsTheDataFolderFollowedDirectlyByTheName) {
  // Comparing the whole string catches a missing or doubled separator as well as a wrong folder.
  EXPECT_EQ(SSaveLoad::filePath().string(), data.path().string() + "/SaveGame.dat");
}

TEST_F(SSaveLoadTest, TheFileIsBase64OfTheCompactJsonWithNoLineEnding) {
  SGamePackageSave::GetInstance().m_Language = 2;
  ASSERT_TRUE(SSaveLoad::save());
  EXPECT_EQ(data.read("SaveGame.dat"), kEnglishDefaultsFile);
  std::string error;
  // Decoding the constant ties it to the JSON constant, so one cannot be changed without the
  // other.
  EXPECT_EQ(base64::decode(kEnglishDefaultsFile, error), std::string(kEnglishDefaultsJson));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(SSaveLoadTest, AKnownFileIsDecoded) {
  writeFile(kEnglishDefaultsFile);
  SSaveLoad::load();
  SGamePackageSave& s = SGamePackageSave::GetInstance();
  EXPECT_EQ(s.m_Language, 2);
  EXPECT_EQ(s.m_FXVolume, 1.0f);
  EXPECT_EQ(s.m_MusicVolume, 1.0f);
  EXPECT_TRUE(s.m_VoiceActive);
  EXPECT_TRUE(s.m_IsEnglishMode);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(SSaveLoadTest, TrailingWhiteSpaceOfAFileEditedByHandIsAccepted) {
  for (const char* end : {"\n", "\r\n", "  \n\n", "\t"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    rt->log().clear();
    // Puts the language back to 0, so the 2 expected below can only come from this case's file.
    SGamePackageSave::GetInstance().setSave(nullptr);
    writeFile(std::string(kEnglishDefaultsFile) + end);
    SSaveLoad::load();
    EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 2);
    EXPECT_EQ(errors(), 0u);
  }
}

TEST_F(SSaveLoadTest, AWrittenFileReadsBackWithEveryFieldEqual) {
  SGamePackageSave& s = SGamePackageSave::GetInstance();
  // Each field gets a value other than its default, so a field that is not written or not read
  // shows up below.
  s.m_Language = 11;
  s.m_FXVolume = 0.1f;
  // Neither 0.1 nor 0.3333333 has an exact binary form. The exact comparisons below therefore
  // require the file to hold enough digits to give back the same float.
  s.m_MusicVolume = 0.3333333f;
  s.m_VoiceActive = false;
  s.m_IsEnglishMode = false;
  ASSERT_TRUE(SSaveLoad::save());

  // A fresh record (as a new process would have) overlaid by the file.
  SGamePackageSave::GetInstance().setSave(nullptr);
  // Shows that the 11 is really gone from memory before the file is loaded.
  EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 0);
  SSaveLoad::load();
  SGamePackageSave& r = SGamePackageSave::GetInstance();
  EXPECT_EQ(r.m_Language, 11);
  EXPECT_EQ(r.m_FXVolume, 0.1f);
  EXPECT_EQ(r.m_MusicVolume, 0.3333333f);
  EXPECT_FALSE(r.m_VoiceActive);
  EXPECT_FALSE(r.m_IsEnglishMode);
}

struct FloatCase {
  const char* json;
  float fx;
  float music;
};

TEST_F(SSaveLoadTest, FloatsWrittenAsDecimalsOrIntegersReadBack) {
  const FloatCase cases[] = {
      {R"({"m_FXVolume":1.0,"m_MusicVolume":0.5})", 1.0f, 0.5f},
      {R"({"m_FXVolume":1,"m_MusicVolume":0})", 1.0f, 0.0f},
      {R"({"m_FXVolume":0.25,"m_MusicVolume":1.0e0})", 0.25f, 1.0f},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.json);
    SGamePackageSave::GetInstance().setSave(nullptr);
    // 7 is neither the default nor a value in the table, so a volume that is not read cannot pass
    // by chance.
    SGamePackageSave::GetInstance().m_FXVolume = 7;
    writeJson(c.json);
    SSaveLoad::load();
    EXPECT_EQ(SGamePackageSave::GetInstance().m_FXVolume, c.fx);
    EXPECT_EQ(SGamePackageSave::GetInstance().m_MusicVolume, c.music);
  }
  // The log is not cleared between the cases, so this covers all three.
  EXPECT_EQ(errors(), 0u);
}

TEST_F(SSaveLoadTest, OnlyTheVoiceKeyTurnsTheVoiceOffAndKeepsTheOtherDefaults) {
  // A file may hold any subset of the keys; those it lacks leave their fields alone.
  writeJson(R"({"m_VoiceActive":false})");
  SSaveLoad::load();
  SGamePackageSave& s = SGamePackageSave::GetInstance();
  EXPECT_FALSE(s.m_VoiceActive);
  EXPECT_EQ(s.m_Language, 0);
  EXPECT_EQ(s.m_FXVolume, 1.0f);
  EXPECT_TRUE(s.m_IsEnglishMode);
}

TEST_F(SSaveLoadTest, UnknownKeysAreIgnoredAndTheOthersRead) {
  // The unknown keys include one with a nested object and array, so a whole value must be passed
  // over, not just a number.
  writeJson(R"({"m_Shoe":3,"m_Language":7,"nested":{"a":[1,2]},"m_IsEnglishMode":false})");
  SSaveLoad::load();
  EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 7);
  EXPECT_FALSE(SGamePackageSave::GetInstance().m_IsEnglishMode);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(SSaveLoadTest, AKeyOfTheWrongTypeIsSkippedWithOneErrorAndTheOthersRead) {
  // The bad key comes first, which shows that reading goes on after it.
  writeJson(R"({"m_Language":"fr","m_FXVolume":0.5,"m_VoiceActive":false})");
  SSaveLoad::load();
  SGamePackageSave& s = SGamePackageSave::GetInstance();
  EXPECT_EQ(s.m_Language, 0);
  EXPECT_EQ(s.m_FXVolume, 0.5f);
  EXPECT_FALSE(s.m_VoiceActive);
  EXPECT_EQ(errors(), 1u);
  EXPECT_TRUE(rt->log().contains("m_Language"));
}

// 2147483648 and -2147483649 lie one past each end of the 32-bit range, and 9223372036854775808 is
// 2^63. The number 18446744071562067970 is 2^64 - 2147483646: wrapped to a signed value it would
// become -2147483646, which fits 32 bits and would slip through a range check made after the wrap.
TEST_F(SSaveLoadTest, WholeNumbersOutOfRangeAreSkippedWithOneErrorEach) {
  // Past 2^63 the JSON reader holds numbers unsigned; they must not wrap.
  for (const char* number :
       {"2147483648", "18446744071562067970", "9223372036854775808", "-2147483649"}) {
    SCOPED_TRACE(number);
    rt->log().clear();
    SGamePackageSave::GetInstance().setSave(nullptr);
    writeJson(std::string(R"({"m_Language":)") + number + R"(,"m_VoiceActive":false})");
    SSaveLoad::load();
    EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 0);
    // The valid key after the bad number must still be read.
    EXPECT_FALSE(SGamePackageSave::GetInstance().m_VoiceActive);
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(rt->log().contains("out of range"));
  }
}

TEST_F(SSaveLoadTest, AFileThatCannotBeOpenedIsReportedSoAndLeftAlone) {
  // What is in the file's place cannot be opened as a file, even as root.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a link to itself", [](const auto& p) { std::filesystem::create_symlink(p, p); }},
      {"a dangling link",
       [](const auto& p) { std::filesystem::create_symlink(p.string() + ".gone", p); }},
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt->log().clear();
    std::filesystem::path p = SSaveLoad::filePath();
    c.make(p);
    SSaveLoad::load();
    EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 0);
    ASSERT_EQ(errors(), 1u);
    EXPECT_TRUE(rt->log().contains("could not be opened"));
    // A file that cannot be opened and one whose content cannot be decoded get different messages;
    // this case must get the first.
    EXPECT_FALSE(rt->log().contains("damaged"));
    // symlink_status looks at the link itself. Following it would report the dangling link as
    // absent although it is still there.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(p)));
    // Loading left the entry in place, so it has to go before the next case can create its own
    // under the same path.
    std::filesystem::remove(p);
  }
}

// Tests run as root here, and root reads a file of mode 000: what stands in
// for an unreadable file is something no user can read as a file (a folder,
// a link to nothing) or bytes that do not decode.
TEST_F(SSaveLoadTest, AFileThatCannotBeReadIsKeptAsideBeforeTheFirstSave) {
  // Each case pairs a name for the failure message with a function that puts the unreadable thing
  // at the given path.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }},
      {"a dangling link",
       [](const auto& p) { std::filesystem::create_symlink(p.string() + ".gone", p); }},
      {"bytes that do not decode", [](const auto& p) { std::ofstream(p) << "a newer format?"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt->log().clear();
    SGamePackageSave::GetInstance().setSave(nullptr);
    std::filesystem::path p = SSaveLoad::filePath();
    std::filesystem::path aside = p.string() + ".unread";
    c.make(p);
    // The type is taken without following links, so the folder, the link or the plain file can be
    // recognised again under its new name.
    auto before = std::filesystem::symlink_status(p).type();
    SSaveLoad::load();
    EXPECT_EQ(errors(), 1u);
    // Loading alone keeps it where it is.
    EXPECT_EQ(std::filesystem::symlink_status(p).type(), before);
    SGamePackageSave::GetInstance().m_VoiceActive = false;  // the child's first toggle
    // This save has to clear the path before it can write the record there; the old entry moves to
    // the name ending in .unread.
    ASSERT_TRUE(SSaveLoad::save());
    EXPECT_EQ(std::filesystem::symlink_status(aside).type(), before);
    EXPECT_EQ(rt->log().countContaining("it is kept as " + aside.string()), 1u);
    // The new file is the record, and a second save keeps nothing more aside.
    ASSERT_TRUE(SSaveLoad::save());
    EXPECT_FALSE(std::filesystem::exists(p.string() + ".unread-2"));
    EXPECT_EQ(rt->log().countContaining("kept as"), 1u);
    // The fresh record has the voice on, so finding it off after the load proves that the new file
    // was read.
    SGamePackageSave::GetInstance().setSave(nullptr);
    SSaveLoad::load();
    EXPECT_FALSE(SGamePackageSave::GetInstance().m_VoiceActive);
    // Both paths are used again by the next case. The entry kept aside may be a folder, which
    // remove_all takes with whatever it holds.
    std::filesystem::remove_all(aside);
    std::filesystem::remove(p);
  }
}

TEST_F(SSaveLoadTest, TemporaryFilesOfKilledSavesAreRemovedByTheNextSave) {
  // A leftover is known by its prefix: a dot, the save file's name and .tmp-. The file for
  // Other.dat has the same shape but another name, so it must stay.
  data.write(".SaveGame.dat.tmp-a1B2c3", "half a save");
  data.write(".SaveGame.dat.tmp-Zz9yY8", "");
  data.write(".Other.dat.tmp-a1B2c3", "not ours");
  data.write("notes.txt", "not ours");
  ASSERT_TRUE(SSaveLoad::save());
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(data.path())) {
    names.push_back(e.path().filename().string());
  }
  // A directory is listed in no particular order. Sorted by byte value, the dot comes before the
  // capital S, and that before the small n.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{".Other.dat.tmp-a1B2c3", "SaveGame.dat", "notes.txt"}));
}

TEST_F(SSaveLoadTest, NoFileKeepsTheDefaultsSilently) {
  SSaveLoad::load();
  EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 0);
  EXPECT_TRUE(SGamePackageSave::GetInstance().m_VoiceActive);
  // A missing file is the normal state of a first launch, so the log must hold no entry of any
  // level, not just no error.
  EXPECT_TRUE(rt->log().entries().empty());
}

// The content is an owned string because some cases are encoded at run time.
struct DamagedCase {
  const char* what;
  std::string content;
};

TEST_F(SSaveLoadTest, ADamagedFileKeepsTheDefaultsLogsOneErrorAndIsLeftAsItIs) {
  // The cases fail at different stages: the Base64, the text encoding, the JSON syntax and the
  // kind of the top value. White space at the end is accepted elsewhere, but with nothing before
  // it there is no data left, so that file counts as damaged just as the empty one does, unlike a
  // missing file.
  const DamagedCase cases[] = {
      {"not Base64", "this is not base64!"},
      {"Base64 with a line ending inside", "eyJtX0xhbmd1YWdlIjoy\nLCJtX0ZYVm9sdW1lIjoxfQ=="},
      {"only white space", " \n"},
      {"not UTF-8", base64::encode("{\"m_Language\":\xff\xfe}")},
      {"not a JSON object", base64::encode("[1,2,3]")},
      {"not JSON", base64::encode("{\"m_Language\":")},
      {"empty", ""},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    rt->log().clear();
    SGamePackageSave::GetInstance().setSave(nullptr);
    writeFile(c.content);
    SSaveLoad::load();
    SGamePackageSave& s = SGamePackageSave::GetInstance();
    EXPECT_EQ(s.m_Language, 0);
    EXPECT_TRUE(s.m_VoiceActive);
    EXPECT_EQ(s.m_FXVolume, 1.0f);
    EXPECT_EQ(errors(), 1u);
    // Compared byte for byte: loading must neither repair nor delete the file.
    EXPECT_EQ(data.read("SaveGame.dat"), c.content);
  }
}

TEST_F(SSaveLoadTest, ResetSaveDeletesTheFileAndKeepsTheRecord) {
  SGamePackageSave::GetInstance().m_Language = 9;
  ASSERT_TRUE(SSaveLoad::save());
  ASSERT_TRUE(data.exists("SaveGame.dat"));
  SSaveLoad::resetSave();
  EXPECT_FALSE(data.exists("SaveGame.dat"));
  // Only the file goes. The record in memory keeps its 9, and another save would write it out
  // again.
  EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 9);

  // Without a file: nothing happens.
  SSaveLoad::resetSave();
  EXPECT_FALSE(data.exists("SaveGame.dat"));
  EXPECT_TRUE(rt->log().entries().empty());
}

TEST_F(SSaveLoadTest, AfterResetSaveTheNextLaunchStartsFromTheDefaults) {
  {
    // The block destroys the first runtime before the second is made, as with two launches of the
    // app one after the other.
    Runtime first(options(kStartup));
    SGamePackageSave::GetInstance().m_VoiceActive = false;
    ASSERT_TRUE(SSaveLoad::save());
    SSaveLoad::resetSave();
  }
  Runtime next(options(kStartup));
  SSaveLoad::load();
  // The voice was turned off and saved in the first launch, so true shows that neither the old
  // record nor the deleted file reached the second.
  EXPECT_TRUE(SGamePackageSave::GetInstance().m_VoiceActive);
}

TEST_F(SSaveLoadTest, AFailedWriteKeepsTheValueLogsOneErrorAndLeavesTheOldFileWhole) {
  ASSERT_TRUE(SSaveLoad::save());
  std::string old = data.read("SaveGame.dat");
  SGamePackageSave::GetInstance().m_Language = 7;
  // Ten bytes are far fewer than the encoded record needs, so the write breaks off in the middle
  // instead of failing before it starts.
  files::failWritesAfterBytesForTesting(10);
  EXPECT_FALSE(SSaveLoad::save());
  // The limit is lifted as soon as the save has failed, before the results are checked.
  files::failWritesAfterBytesForTesting(std::nullopt);
  EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 7);
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(data.read("SaveGame.dat"), old);
  // No temporary file is left beside it.
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(data.path())) ++entries;
  // The one entry is SaveGame.dat itself.
  EXPECT_EQ(entries, 1u);
}

TEST_F(SSaveLoadTest, SetSaveReplacesTheSharedRecordAndNoneGivesFreshDefaults) {
  auto mine = std::make_shared<SGamePackageSave>();
  mine->m_Language = 4;
  // The call goes through an object that is not the shared record, to show that setSave replaces
  // the shared one whichever object it is called on.
  SGamePackageSave unrelated;
  unrelated.setSave(mine);
  // Comparing addresses shows that the given object itself becomes the record, not a copy of it.
  EXPECT_EQ(&SGamePackageSave::GetInstance(), mine.get());
  unrelated.setSave(nullptr);
  // The local pointer still owns the old record here, so its address cannot have been reused for
  // the new one and the comparison means something.
  EXPECT_NE(&SGamePackageSave::GetInstance(), mine.get());
  EXPECT_EQ(SGamePackageSave::GetInstance().m_Language, 0);
}

TEST(SPermanetVariablesTest, TheWelcomeFlagStartsFalseInEveryProcess) {
  {
    Runtime rt;
    EXPECT_FALSE(SPermanetVariables::HasWelcomedInSession);
    // Left true on purpose when this runtime ends; the next one must start with false although
    // both live in the same test process.
    SPermanetVariables::HasWelcomedInSession = true;
  }
  Runtime rt;
  EXPECT_FALSE(SPermanetVariables::HasWelcomedInSession);
}

TEST(DontRemoveTest, ItsNodeSurvivesLaterSceneLoads) {
  // Two small scenes made on the spot: the first has a node with the component and one without,
  // the second has a single node of its own.
  TempDir content;
  content.write("manifest.json", R"({"scenes":{"0":"scenes/a.json","1":"scenes/b.json"}})");
  content.write("scenes/a.json",
                R"({"scene":"A","nodes":[{"name":"Keep","components":[{"kind":"DontRemove"}]},)"
                R"({"name":"Gone"}]})");
  content.write("scenes/b.json", R"({"scene":"B","nodes":[{"name":"B"}]})");
  Runtime rt{{content.path()}};
  ASSERT_TRUE(rt.openScene(0));
  rt.runFrame();
  // The component must have marked its node by the end of the first frame, before another scene is
  // opened.
  EXPECT_TRUE(rt.find("Keep")->keptAcrossScenes());
  ASSERT_TRUE(rt.openScene(1));
  rt.runFrame();
  EXPECT_NE(rt.find("Keep"), nullptr);
  // The node without the component must be gone. This shows that the second scene replaced the
  // first and was not just added to it, so Keep survived a real change.
  EXPECT_EQ(rt.find("Gone"), nullptr);
  EXPECT_NE(rt.find("B"), nullptr);
}

}  // namespace
}  // namespace nuko::test
