#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/io/Base64.h"
#include "platform/scene/JsonObjectCodec.h"
#include "platform/core/LocalTicks.h"
#include "platform/scene/Runtime.h"
#include "platform/io/Utf8.h"
#include "platform/core/Uuid.h"

namespace nuko::test {
namespace {

TEST(Base64Test, EncodesAndDecodesTheRfc4648Vectors) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                 Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(base64::encode(c.bytes), c.text) << c.bytes;
    std::string error;
    auto back = base64::decode(c.text, error);
    ASSERT_TRUE(back) << c.text << ": " << error;
    EXPECT_EQ(*back, c.bytes);
  }
}

TEST(Base64Test, KeepsEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string text = base64::encode(all);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  std::string error;
  EXPECT_EQ(base64::decode(text, error), all);
}

TEST(Base64Test, RefusesInvalidText) {
  for (const char* bad : {"Zg=", "Zg", "Zm9v\n", "Zm9v Zg==", "Zm=v", "=Zm9",
                          "Zh==", "Zm9=", "Z===", "Zm9vYmFy====", "Zm-v", "Zm_v", "\xc3\xa9xyz"}) {
    std::string error;
    EXPECT_FALSE(base64::decode(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(Utf8Test, AcceptsValidTextAndRefusesMalformedBytes) {
  std::string error;
  EXPECT_EQ(utf8::decode("{\"a\":\"ni\xc3\xb1o \xe4\xb8\xad \xf0\x9f\x90\xb1\"}", error),
            "{\"a\":\"ni\xc3\xb1o \xe4\xb8\xad \xf0\x9f\x90\xb1\"}");
  EXPECT_EQ(utf8::decode("\xef\xbb\xbf{}", error), "{}");
  struct Bad {
    const char* bytes;
    size_t offset;
  };
  for (Bad b : {Bad{"ab\xc3", 2}, Bad{"\xc0\xaf", 0}, Bad{"x\xed\xa0\x80", 1},
                Bad{"\xf4\x90\x80\x80", 0}, Bad{"ok\xff", 2}, Bad{"\x80", 0}}) {
    error.clear();
    EXPECT_FALSE(utf8::isValid(b.bytes)) << b.offset;
    EXPECT_FALSE(utf8::decode(b.bytes, error));
    EXPECT_NE(error.find("byte " + std::to_string(b.offset)), std::string::npos) << error;
  }
}

struct Settings {
  int32_t m_Language = 0;
  float m_FXVolume = 1;
  float m_MusicVolume = 1;
  bool m_VoiceActive = true;
  bool m_IsEnglishMode = true;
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
  for (float f : {0.1f, 1.0f / 3, 1e-8f, 123456.79f, 3.4028235e38f, -0.5f, 16777217.0f, 0.0f}) {
    Settings s;
    s.m_FXVolume = f;
    Settings back;
    std::string error;
    ASSERT_TRUE(JsonObjectCodec::read(JsonObjectCodec::write(s), back, log, error)) << error;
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
  for (Case c : {
           Case{R"({"m_VoiceActive":false})", 4, 0.5f, false, 0},
           Case{R"({"m_Language":7,"unknown":[1,2],"m_FXVolume":2})", 7, 2.0f, true, 0},
           Case{R"({"m_FXVolume":0.25})", 4, 0.25f, true, 0},
           Case{R"({"m_Language":"fr","m_FXVolume":0.75})", 4, 0.75f, true, 1},
           Case{R"({"m_Language":1.5,"m_VoiceActive":1,"m_FXVolume":"x"})", 4, 0.5f, true, 3},
           Case{R"({"m_Language":3.0})", 3, 0.5f, true, 0},
           Case{R"({})", 4, 0.5f, true, 0},
       }) {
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
  ASSERT_TRUE(JsonObjectCodec::read(R"({"list":[5,"six",7],"title":"new"})", m, log, error));
  EXPECT_EQ(m.list, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(m.title, "new");
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST(JsonObjectCodecTest, TextThatIsNotAnObjectIsAnErrorAndChangesNothing) {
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

TEST(UuidTest, VersionFourFromTheSeededSource) {
  Random a(7), b(7);
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    Uuid u = Uuid::random(a);
    EXPECT_EQ(u, Uuid::random(b));
    EXPECT_EQ(u.version(), 4);
    EXPECT_EQ(u.bytes[8] & 0xc0, 0x80);
    std::string text = u.toString();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(LocalTicksTest, CountsHundredNanosecondsFromYearOne) {
  EXPECT_EQ(LocalTicks::fromDateTime(1, 1, 1), 0);
  EXPECT_EQ(LocalTicks::fromDateTime(1, 1, 2), 864'000'000'000LL);
  EXPECT_EQ(LocalTicks::fromDateTime(1970, 1, 1), 621'355'968'000'000'000LL);
  EXPECT_EQ(LocalTicks::fromDateTime(2000, 1, 1), 630'822'816'000'000'000LL);
  EXPECT_EQ(LocalTicks::fromDateTime(2024, 2, 29, 13, 45, 30, 5),
            LocalTicks::fromDateTime(2024, 2, 29) + (13 * 3600 + 45 * 60 + 30) * 10'000'000LL + 5);
}

TEST(LocalTicksTest, NowFollowsTheLocalWallClockOrAFixedValue) {
  int64_t now = LocalTicks::now();
  // Within a day of UTC now, whatever the zone.
  auto utc = std::chrono::system_clock::now().time_since_epoch();
  int64_t utcTicks = 621'355'968'000'000'000LL +
                     std::chrono::duration_cast<std::chrono::nanoseconds>(utc).count() / 100;
  EXPECT_LT(std::llabs(now - utcTicks), 14 * 3600 * 10'000'000LL);
  {
    Runtime rt;
    LocalTicks::setFixed(42);
    EXPECT_EQ(LocalTicks::now(), 42);
  }
  EXPECT_NE(LocalTicks::now(), 42);  // a fresh runtime forgets it
}

}  // namespace
}  // namespace nuko::test
