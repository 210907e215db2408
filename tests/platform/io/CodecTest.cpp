/*
 * Checks the SHA-256, Base64 and UTF-8 helpers against fixed inputs. The hash is compared with
 * known digests, Base64 is run in both directions, and malformed Base64 or UTF-8 must be refused
 * with an error text. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/io/Base64.h"
#include "platform/io/Sha256.h"
#include "platform/io/Utf8.h"

namespace nuko::test {
namespace {

// Lengths on either side of where the padding takes a second block.
TEST(Sha256Test, DigestsAsTheStandardSays) {
  struct Case {
    size_t length;
    const char* digest;
  };
  std::string text;
  // A thousand characters, of which each case hashes a prefix. Length 3 gives "abc".
  for (int i = 0; i < 100; ++i) text += "abcdefghij";
  // Padding adds one byte and an 8-byte length: 55 + 9 = 64 still fills one block, while 56 needs
  // a second. Likewise 119 + 9 = 128 fills exactly two.
  for (Case c : {Case{0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                 Case{3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                 Case{55, "4406b9931051072b50b3245d51f9f57baf7b39acf85b1cce452ec6c81d2a384f"},
                 Case{56, "bfcf8730342196aeae0adaed61dabec7e8261428b5220ae5f3d1a9fa9621cd12"},
                 Case{63, "4cdd0f4b4d356151ccf3d9e7909b91aeddb233ef5e1fb0a83369c81677aa1d6c"},
                 Case{64, "2a94c28f8bed8b9015dbfd25bb5ebde8bf5a38e88d18e287c4050a07f3367527"},
                 Case{119, "2cf6d6bcf35eba96d4d10d2aef3758a8d94a617e884681d74e5be766bdf98fbe"},
                 Case{1000, "c49bba59ccc72847b869b364a909a52606e91412eccdc570032df23b181fdfa9"}}) {
    EXPECT_EQ(sha256Hex(std::string_view(text).substr(0, c.length)), c.digest) << c.length;
  }
}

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
  // 256 leaves a remainder of 1 when divided by 3, so this also covers a long text that ends in
  // padding.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string text = base64::encode(all);
  // The output is one unbroken line, which matters because decode refuses a newline.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  std::string error;
  EXPECT_EQ(base64::decode(text, error), all);
}

TEST(Base64Test, RefusesInvalidText) {
  // "Zh==" and "Zm9=" have the right shape, but the bits left over after the last byte are not
  // zero. Accepting them would give one value several spellings. "-" and "_" belong to the URL
  // alphabet.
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
  // A leading byte order mark is dropped from the result.
  EXPECT_EQ(utf8::decode("\xef\xbb\xbf{}", error), "{}");
  struct Bad {
    const char* bytes;
    size_t offset;
  };
  // In order: a cut sequence, an overlong slash, a surrogate, a value above U+10FFFF, a byte UTF-8
  // never uses, and a lone continuation byte. The offset is where the bad sequence starts, not
  // where it is noticed.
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
