/*
 * Checks writing reflected structs as compact JSON text and laying such text back over an existing
 * object. Two kinds of failure are kept apart: text that is not one whole JSON object makes read()
 * return false with a message, while a member of the wrong type is logged, keeps its old value and
 * leaves the read successful. The structs list their fields in describe(), which gives both the
 * keys and the order in which they are written.
 */
#include <gtest/gtest.h>

#include "platform/scene/JsonObjectCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko::test {
namespace {

struct Settings {
  int32_t m_Language = 0;
  float m_FXVolume = 1;
  float m_MusicVolume = 1;
  bool m_VoiceActive = true;
  bool m_IsEnglishMode = true;
  // The order of these calls is the order of the keys in the output, so moving one changes the
  // written text.
  static void describe(RecordBuilder<Settings>& b) {
    b.field("m_Language", &Settings::m_Language);
    b.field("m_FXVolume", &Settings::m_FXVolume);
    b.field("m_MusicVolume", &Settings::m_MusicVolume);
    b.field("m_VoiceActive", &Settings::m_VoiceActive);
    b.field("m_IsEnglishMode", &Settings::m_IsEnglishMode);
  }
};

struct Mixed {
  std::string title = "t";
  std::vector<int32_t> list{1, 2};
  double precise = 0.1;
  static void describe(RecordBuilder<Mixed>& b) {
    b.field("title", &Mixed::title);
    b.field("list", &Mixed::list);
    b.field("precise", &Mixed::precise);
  }
};

TEST(JsonObjectCodecTest, WritesCompactlyInDeclarationOrder) {
  Settings s;
  s.m_Language = 2;
  EXPECT_EQ(JsonObjectCodec::write(s),
            R"({"m_Language":2,"m_FXVolume":1,"m_MusicVolume":1,"m_VoiceActive":true,)"
            R"("m_IsEnglishMode":true})");
  // Floats are written with just enough digits to read back as a float: 0.1f gives 0.1, not the
  // longer digits of its value as a double.
  s.m_FXVolume = 0.1f;
  s.m_MusicVolume = 0.3333333f;
  s.m_VoiceActive = false;
  EXPECT_EQ(JsonObjectCodec::write(s),
            R"({"m_Language":2,"m_FXVolume":0.1,"m_MusicVolume":0.3333333,"m_VoiceActive":false,)"
            R"("m_IsEnglishMode":true})");
  Mixed m;
  EXPECT_EQ(JsonObjectCodec::write(m), R"({"title":"t","list":[1,2],"precise":0.1})");
}

TEST(JsonObjectCodecTest, FloatsReadBackToTheSameBits) {
  Log log;
  // The values cover the largest finite float, a small exponent, a fraction without a short form,
  // and 16777217, which the literal itself already rounds to 16777216.
  for (float f : {0.1f, 1.0f / 3, 1e-8f, 123456.79f, 3.4028235e38f, -0.5f, 16777217.0f, 0.0f}) {
    Settings s;
    s.m_FXVolume = f;
    Settings back;
    std::string error;
    ASSERT_TRUE(JsonObjectCodec::read(JsonObjectCodec::write(s), back, log, error)) << error;
    // Compares bits because == would accept a zero of the wrong sign.
    EXPECT_EQ(std::memcmp(&back.m_FXVolume, &f, sizeof f), 0) << JsonObjectCodec::formatFloat(f);
  }
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST(JsonObjectCodecTest, OverlaysPresentKeysAndKeepsTheRest) {
  struct Case {
    const char* json;
    int32_t language;
    float fx;
    bool voice;
    size_t errors;
  };
  // Each bad member counts as its own error, so 1.5 for an integer, 1 for a bool and text for a
  // float make three. 3.0 passes as an integer because it is whole, and an unknown key is skipped
  // without an error.
  for (Case c : {
           Case{R"({"m_VoiceActive":false})", 4, 0.5f, false, 0},
           Case{R"({"m_Language":7,"unknown":[1,2],"m_FXVolume":2})", 7, 2.0f, true, 0},
           Case{R"({"m_FXVolume":0.25})", 4, 0.25f, true, 0},
           Case{R"({"m_Language":"fr","m_FXVolume":0.75})", 4, 0.75f, true, 1},
           Case{R"({"m_Language":1.5,"m_VoiceActive":1,"m_FXVolume":"x"})", 4, 0.5f, true, 3},
           Case{R"({"m_Language":3.0})", 3, 0.5f, true, 0},
           Case{R"({})", 4, 0.5f, true, 0},
       }) {
    // The starting values differ from the struct's defaults, so a field that was reset shows up as
    // different from one that was kept.
    Settings s;
    s.m_Language = 4;
    s.m_FXVolume = 0.5f;
    Log log;
    std::string error;
    ASSERT_TRUE(JsonObjectCodec::read(c.json, s, log, error)) << c.json;
    EXPECT_EQ(s.m_Language, c.language) << c.json;
    EXPECT_EQ(s.m_FXVolume, c.fx) << c.json;
    EXPECT_EQ(s.m_VoiceActive, c.voice) << c.json;
    EXPECT_EQ(log.count(LogLevel::Error), c.errors) << c.json;
  }
}

TEST(JsonObjectCodecTest, AWrongTypeNamesTheKeyInTheLog) {
  Settings s;
  Log log;
  std::string error;
  ASSERT_TRUE(JsonObjectCodec::read(R"({"m_Language":"fr"})", s, log, error, "SaveGame"));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].text.find("m_Language"), std::string::npos) << log.entries()[0].text;
}

TEST(JsonObjectCodecTest, AListThatFailsHalfWayKeepsItsOldValue) {
  Mixed m;
  Log log;
  std::string error;
  // The 5 converts before "six" fails, so filling the member in place would leave it half changed.
  // The title comes after the bad list and must still be read.
  ASSERT_TRUE(JsonObjectCodec::read(R"({"list":[5,"six",7],"title":"new"})", m, log, error));
  EXPECT_EQ(m.list, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(m.title, "new");
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST(JsonObjectCodecTest, TextThatIsNotAnObjectIsAnErrorAndChangesNothing) {
  // The last text starts with a complete object, but anything after it makes the whole text
  // invalid.
  for (const char* bad : {"", "[1,2]", "42", "\"text\"", "{\"m_Language\":", "null", "{} x"}) {
    Settings s;
    s.m_Language = 9;
    Log log;
    std::string error;
    EXPECT_FALSE(JsonObjectCodec::read(bad, s, log, error)) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.m_Language, 9);
  }
}

}  // namespace
}  // namespace nuko::test
