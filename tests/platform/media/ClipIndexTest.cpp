/*
 * Checks how the index of sound files in a folder is read from clips.json. A case writes the text,
 * loads the index through a ResourceStore and compares the kept and the refused entries. One
 * faulty entry costs only itself, whereas a name given twice costs the whole index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/ClipIndex.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

// An index is read the same whichever way it is written: as the content
// build writes it, or with escapes, extra members, faulty entries. Each
// case lists the entries kept (with their frames) and the entries left out.
TEST(ClipIndexTest, AnIndexReadsTheSameHoweverItIsWritten) {
  // A complete set of the four members, spliced into the cases so that an entry built on it can be
  // refused only for its name.
  const std::string good = R"("frames": 8000, "sampleRate": 8000, "channels": 1, "bytes": 16044)";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<std::string, int64_t>> entries;
    std::vector<std::string> refused;
  };
  const Case cases[] = {
      {"as the build writes it",
       "{\n  \":sha256\": \"" + std::string(64, 'a') + "\",\n  \"en/a.wav\": {" + good +
           R"(, "sha256": "ab12", "modifiedNs": 1766664000123456789},
  "en/b.wav": {"frames": 0, "sampleRate": 22050, "channels": 2, "bytes": 44}
})",
       {{"en/a.wav", 8000}, {"en/b.wav", 0}},
       {}},
      {"a name with an escape",
       R"({"en/caf\u00e9.wav": {)" + good + "}}",
       {{"en/caf\xc3\xa9.wav", 8000}},
       {}},
      {"a member the app does not know",
       R"({"en/a.wav": {)" + good + R"(, "note": [1, 2]}})",
       {{"en/a.wav", 8000}},
       {}},
      {"faulty entries beside a good one",
       R"({"en/a.wav": {)" + good + R"(},
           "en/short.wav": {"frames": 8000, "sampleRate": 8000, "channels": 1},
           "en/minus.wav": {"frames": -1, "sampleRate": 8000, "channels": 1, "bytes": 44},
           "en/float.wav": {"frames": 1.0, "sampleRate": 8000, "channels": 1, "bytes": 44},
           "en/silent.wav": {"frames": 1, "sampleRate": 0, "channels": 1, "bytes": 44},
           "../out.wav": {)" +
           good + R"(},
           "/abs.wav": {)" +
           good + R"(},
           "en/list.wav": [1]})",
       {{"en/a.wav", 8000}},
       {"../out.wav", "/abs.wav", "en/float.wav", "en/list.wav", "en/minus.wav", "en/short.wav",
        "en/silent.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder and store for each case keep an index loaded earlier from being handed out
    // again.
    TempDir content;
    content.write("voice/clips.json", c.text);
    ResourceStore store(content.path());
    std::string error;
    auto index = store.load<ClipIndex>("voice", error);
    ASSERT_TRUE(index) << error;
    std::vector<std::pair<std::string, int64_t>> entries;
    for (const auto& [name, e] : index->entries()) entries.emplace_back(name, e.frames);
    std::vector<std::string> refused;
    // Refusals come out ordered by name, not in the order of the file, so the expected list is
    // sorted by bytes: "../" comes before "/" and both before "en/".
    for (const auto& [name, why] : index->refused()) refused.push_back(name);
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(refused, c.refused);
  }
}

TEST(ClipIndexTest, AnIndexWithANameGivenTwiceIsNotRead) {
  TempDir content;
  const std::string entry = R"({"frames": 8000, "sampleRate": 8000, "channels": 1, "bytes": 44})";
  // The two entries are identical, so it is the repeated name itself that is refused, not a
  // conflict between values.
  content.write("voice/clips.json", "{\"en/a.wav\": " + entry + ", \"en/a.wav\": " + entry + "}");
  ResourceStore store(content.path());
  std::string error;
  EXPECT_FALSE(store.load<ClipIndex>("voice", error));
  EXPECT_NE(error.find("given twice"), std::string::npos) << error;
}

}  // namespace
}  // namespace nuko::test
