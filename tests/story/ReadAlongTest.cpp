// Read-along: the word timings the content build puts beside each clip, and
// the subtitle's lit word following the narration of the demo's story 2 on
// the virtual clock (held by a pause, said alone on a tap, off by setting).

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Bedtime.h"
#include "audio/SSoundManager.h"
#include "audio/WordTimings.h"
#include "localization/Translation.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/media/AudioClip.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/TextLabel.h"
#include "story/FrameDefinition.h"
#include "support/World.h"

namespace nuko::test {
namespace {

using nlohmann::json;

constexpr const char* kSubtitle = "Story/Text/Subtitle";

bool contentBuilt() {
  return std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) /
                                 "voice/en/s2_f0.words.json");
}

json readJson(const std::string& name) {
  std::ifstream in(std::filesystem::path(NUKO_CONTENT_DIR) / name);
  return json::parse(in);
}

// A story line's text as its script gives it (compiled by `nuko story build`).
std::string storyText(const std::string& id, const std::string& code) {
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(NUKO_CONTENT_DIR) / "source/stories")) {
    const json story = readJson("source/stories/" + entry.path().filename().string());
    if (story["texts"].contains(id)) return story["texts"][id][code];
  }
  return "";
}

// Every narrated clip of a few languages, with and without spaces between words.
TEST(WordTimingsFileTest, AreInOrderCoverTheTextAndEndWithinTheClip) {
  if (!contentBuilt()) GTEST_SKIP() << "content not built";
  for (const char* code : {"en", "es", "de", "ru", "fr", "ja", "zh", "ko"}) {
    for (const char* id : {"s2_f0", "s2_f2", "s3_f1", "s4_final_f1", "s6_home_f2"}) {
      SCOPED_TRACE(std::string(code) + "/" + id);
      std::string base = std::string("voice/") + code + "/" + id;
      json doc = readJson(base + ".words.json");
      World world;
      Runtime& rt = world.start(NUKO_CONTENT_DIR);
      std::string error;
      auto clip = rt.resources().load<AudioClip>(base + ".wav", error);
      ASSERT_TRUE(clip) << error;
      const std::string text = doc["text"];
      EXPECT_EQ(text, storyText(id, code));
      const json& words = doc["words"];
      ASSERT_GE(words.size(), 2u);
      double lastEnd = 0;
      size_t lastByte = 0;
      std::string covered(text.size(), ' ');
      for (const json& w : words) {
        double start = w["start"], end = w["end"];
        size_t offset = w["offset"], length = w["length"];
        EXPECT_GE(start, lastEnd);
        EXPECT_GT(end, start);
        EXPECT_GE(offset, lastByte);
        ASSERT_LE(offset + length, text.size());
        EXPECT_EQ(text.substr(offset, length), w["text"].get<std::string>());
        covered.replace(offset, length, std::string(length, '#'));
        lastEnd = end;
        lastByte = offset + length;
      }
      EXPECT_LE(lastEnd, clip->length());
      // Every letter of the line belongs to a word: what is left is blanks and marks.
      for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (covered[i] == ' ' && c < 0x80) {
          EXPECT_FALSE(std::isalnum(c)) << "byte " << i << " of " << text;
        }
      }
      // The same, through the runtime's loader.
      auto timings = WordTimings::of(*clip);
      ASSERT_TRUE(timings);
      EXPECT_EQ(timings->words.size(), words.size());
    }
  }
}

class ReadAlongTest : public WorldTest {
 protected:
  void SetUp() override {
    if (!contentBuilt()) GTEST_SKIP() << "content not built";
    start(NUKO_CONTENT_DIR, DeviceLanguage::English);
    launch(3);
  }
  void openStory2() {
    ASSERT_TRUE(rt->openScene(2));
    rt->runFrame();
  }
  TextLabel& subtitle() { return get<TextLabel>(kSubtitle); }
  std::string lit() {
    TextLabel& l = subtitle();
    if (!l.hasHighlight()) return {};
    return l.text().substr(static_cast<size_t>(l.highlightOffset()),
                           static_cast<size_t>(l.highlightLength()));
  }
  // When the clip `file` last started, on the unscaled clock.
  double startedAt(const std::string& file) {
    double at = -1;
    for (auto& r : rt->trace().recordsOf("sound started")) {
      if (r["file"] == file) at = r["t"];
    }
    return at;
  }
  json timings(const std::string& id) { return readJson("voice/en/" + id + ".words.json"); }
};

TEST_F(ReadAlongTest, TheLitWordIsTheOneWhoseTimingSpansTheMoment) {
  openStory2();
  rt->runFor(1.2);
  double t0 = startedAt("voice/en/s2_f0.wav");
  ASSERT_GE(t0, 0);
  json words = timings("s2_f0")["words"];
  // A few moments: inside the first, a middle and the last word.
  for (size_t i : {size_t{0}, words.size() / 2, words.size() - 1}) {
    double mid = (words[i]["start"].get<double>() + words[i]["end"].get<double>()) / 2;
    rt->runFor(t0 + mid - rt->clock().unscaledTime());
    EXPECT_EQ(lit(), words[i]["text"].get<std::string>()) << "word " << i;
  }
  // Each "word" record comes within a frame of its word's start.
  auto records = rt->trace().recordsOf("word");
  ASSERT_FALSE(records.empty());
  int last = -1;
  for (auto& r : records) {
    int i = r["index"];
    EXPECT_GT(i, last);
    last = i;
    EXPECT_EQ(r["node"], kSubtitle);
    EXPECT_EQ(r["text"], words[static_cast<size_t>(i)]["text"]);
    double into = r["t"].get<double>() - t0;
    EXPECT_GE(into, words[static_cast<size_t>(i)]["start"].get<double>() - 1e-6);
    EXPECT_LT(into, words[static_cast<size_t>(i)]["start"].get<double>() + 0.041);
  }
  // The clip over, the subtitle is shown as it is, unlit.
  rt->runFor(8);
  EXPECT_FALSE(subtitle().hasHighlight());
  EXPECT_EQ(subtitle().text(), Translation::GetInstance().getString("s2_f0"));
}

TEST_F(ReadAlongTest, APausedClipHoldsItsWord) {
  openStory2();
  rt->runFor(1.2);
  double t0 = startedAt("voice/en/s2_f0.wav");
  json words = timings("s2_f0")["words"];
  double mid = (words[2]["start"].get<double>() + words[2]["end"].get<double>()) / 2;
  rt->runFor(t0 + mid - rt->clock().unscaledTime());
  ASSERT_EQ(lit(), words[2]["text"].get<std::string>());
  std::string error;
  auto clip = rt->resources().load<AudioClip>("voice/en/s2_f0.wav", error);
  ASSERT_TRUE(clip) << error;
  AudioChannel* channel = SSoundManager::GetInstance().channelOf(*clip);
  ASSERT_TRUE(channel);
  channel->pause();
  size_t before = rt->trace().recordsOf("word").size();
  rt->runFor(3);
  EXPECT_EQ(lit(), words[2]["text"].get<std::string>());
  EXPECT_EQ(rt->trace().recordsOf("word").size(), before);
  // Resumed, it goes on from the same word to the next.
  channel->unpause();
  double rest = words[3]["start"].get<double>() - mid + 0.05;
  rt->runFor(rest);
  EXPECT_EQ(lit(), words[3]["text"].get<std::string>());
}

TEST_F(ReadAlongTest, TappingAWordSaysJustThatWordAndLightsIt) {
  openStory2();
  rt->runFor(1.2);
  json words = timings("s2_f0")["words"];
  act(std::string("word ") + kSubtitle + " 4");
  auto started = rt->trace().recordsOf("sound started");
  ASSERT_FALSE(started.empty());
  auto& r = started.back();
  EXPECT_EQ(r["file"], "voice/en/s2_f0.wav");
  EXPECT_DOUBLE_EQ(r["from"].get<double>(), words[4]["start"].get<double>());
  EXPECT_DOUBLE_EQ(r["to"].get<double>(), words[4]["end"].get<double>());
  // The narration gave way to the word.
  bool narrationStopped = false;
  for (auto& s : rt->trace().recordsOf("sound stopped")) {
    narrationStopped |= s["clip"] == "s2_f0" && s["reason"] == "stopped";
  }
  EXPECT_TRUE(narrationStopped);
  EXPECT_EQ(lit(), words[4]["text"].get<std::string>());
  // A front end finds the same word from a byte of it.
  EXPECT_EQ(subtitle().wordAtByte(words[4]["offset"].get<int32_t>()), 4);
  double length = words[4]["end"].get<double>() - words[4]["start"].get<double>();
  rt->runFor(length + 0.1);
  EXPECT_FALSE(subtitle().hasHighlight());
  // A word the line does not have: nothing plays.
  size_t sounds = rt->trace().recordsOf("sound started").size();
  act(std::string("word ") + kSubtitle + " 99");
  EXPECT_EQ(rt->trace().recordsOf("sound started").size(), sounds);
}

TEST_F(ReadAlongTest, WithReadAlongOffTheSubtitleStaysUnlit) {
  Bedtime::GetInstance().settings.readAlong = false;
  openStory2();
  rt->runFor(6);
  EXPECT_GE(startedAt("voice/en/s2_f0.wav"), 0);
  EXPECT_TRUE(rt->trace().recordsOf("word").empty());
  EXPECT_FALSE(subtitle().hasHighlight());
  size_t sounds = rt->trace().recordsOf("sound started").size();
  act(std::string("word ") + kSubtitle + " 1");
  EXPECT_EQ(rt->trace().recordsOf("sound started").size(), sounds);
}

}  // namespace
}  // namespace nuko::test
