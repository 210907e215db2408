#include <gtest/gtest.h>

#include <cstring>

#include "platform/io/Base64.h"
#include "platform/io/Utf8.h"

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

}  // namespace
}  // namespace nuko::test
