#include <gtest/gtest.h>

#include <string>

#include "platform/scene/JsonReader.h"
#include "platform/scene/Reflection.h"

namespace nuko::test {
namespace {

// Well-formed text: the quick reader builds what the full parser builds,
// the kinds of numbers included, and keeps members in the order written
// where the document does.
TEST(JsonReaderTest, ReadsWellFormedTextAsTheFullParserDoes) {
  const std::string cases[] = {
      R"({"a": 1, "b": -2, "c": 1.5, "d": 1e3, "e": -0, "f": 0.25E-2})",
      R"([true, false, null, "", [], {}, [[1], {"x": []}]])",
      R"("plain")",
      " \t\r\n 18446744073709551615 ",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      R"("\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u4e2d \ud83c\udf19 \u0000")",
      "\"Gute Nacht, Nuk\xc3\xb6 \xe6\x9c\x88 \xf0\x9f\x8c\x99\"",
      R"({"nested": {"deeper": {"deepest": [1, 2.0, -3]}}})",
      R"({"zebra": 1, "apple": {"y": 2, "b": 3}})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Json quick;
    ASSERT_TRUE(JsonReader::read(text, quick));
    const Json full = Json::parse(text);
    EXPECT_EQ(quick, full);
    EXPECT_EQ(quick.dump(), full.dump());
    if (full.is_number()) {
      EXPECT_EQ(quick.type(), full.type());
    }
    nlohmann::ordered_json ordered;
    ASSERT_TRUE(JsonReader::read(text, ordered));
    EXPECT_EQ(ordered.dump(), nlohmann::ordered_json::parse(text).dump());
  }
}

// What it does not vouch for is left to the full parser: bad text, a key
// given twice, a byte order mark, nesting deeper than it goes.
TEST(JsonReaderTest, LeavesAllElseToTheFullParser) {
  const std::string cases[] = {
      "",
      "   ",
      "{",
      "[1, 2",
      "[1,]",
      R"({"a": 1,})",
      R"({"a" 1})",
      R"({"a": 1, "a": 2})",
      "01",
      "1.",
      ".5",
      "-",
      "1e",
      "1e400",
      "tru",
      "nul",
      "[1] 2",
      "\"line\nbreak\"",
      "\"\\x\"",
      "\"\\ud83c\"",
      "\"\\udf19\"",
      "\"\\u12g4\"",
      "\"\xc3\"",
      "\"\xc0\xaf\"",
      "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"",
      "\xef\xbb\xbf{}",
      std::string(JsonReader::kMaxDepth + 1, '[') + std::string(JsonReader::kMaxDepth + 1, ']'),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Json quick;
    EXPECT_FALSE(JsonReader::read(text, quick));
  }
}

}  // namespace
}  // namespace nuko::test
