// A story's texts go into the translation table where the content build
// would put them: in place when the story is there, else among the stories
// in name order, before the app's own texts.

#include <gtest/gtest.h>

#include "script/TranslationTable.h"

namespace nuko::test {
namespace {

using Json = storylayout::Json;

// Each translation is its id and language joined, such as "a-es", so entries of different
// languages can be told apart.
Json record(const std::string& code, const std::vector<std::pair<std::string, std::string>>& ids) {
  Json t = Json::array();
  for (const auto& [group, id] : ids) {
    t.push_back({{"grougId", group}, {"stringId", id}, {"translation", id + "-" + code}});
  }
  return {{"languageId", code}, {"translations", t}};
}

// `language` is a position in the table's list: 0 is Spanish and 1 is English in the test below.
std::vector<std::string> ids(const Json& table, size_t language) {
  std::vector<std::string> out;
  for (const Json& e : table["Languages"][language]["translations"]) out.push_back(e["stringId"]);
  return out;
}

TEST(TranslationTable, AStoryGoesWhereTheContentBuildPutsIt) {
  // Two stories of two texts and one text, then one text of the app.
  const std::vector<std::pair<std::string, std::string>> start = {
      {"s2", "a"}, {"s2", "b"}, {"s4", "c"}, {"ui", "d"}};
  struct Case {
    const char* name;
    std::string group;
    std::vector<std::string> want;
  };
  // Each case merges the single text x. For s2 it takes the place of a and b, so four texts become
  // three; the other groups are new, and four become five.
  const std::vector<Case> cases = {
      {"in place, one line fewer", "s2", {"x", "c", "d"}},
      {"between two stories", "s3", {"a", "b", "x", "c", "d"}},
      {"before every story", "s1", {"x", "a", "b", "c", "d"}},
      {"after the stories, before the app's texts", "s5", {"a", "b", "c", "x", "d"}},
  };
  for (const Case& c : cases) {
    Json table = {{"kind", "TranslationData"},
                  {"nextStringId", 4},
                  {"OriginalText", record("en", start)},
                  {"Languages", Json::array({record("es", start), record("en", start)})}};
    const Json texts = {{"x", {{"group", c.group}, {"es", "equis"}, {"en", "ex"}}}};
    // The last argument names the groups that are stories. "ui" is not among them, so its text has
    // to stay last.
    mergeStoryTexts(table, c.group, texts, {"s2", "s4", c.group});
    EXPECT_EQ(ids(table, 0), c.want) << c.name;
    EXPECT_EQ(ids(table, 1), c.want) << c.name;
    // The counter is set to the number of texts after the merge, so it can go down as well as up.
    EXPECT_EQ(table["nextStringId"], c.want.size()) << c.name;
    for (const Json& e : table["Languages"][0]["translations"]) {
      if (e["stringId"] == "x") {
        EXPECT_EQ(e["translation"], "equis") << c.name;
      }
    }
    // The list of original texts has to change along with the languages, or their lengths would
    // differ.
    EXPECT_EQ(table["OriginalText"]["translations"].size(), c.want.size()) << c.name;
  }
}

}  // namespace
}  // namespace nuko::test
