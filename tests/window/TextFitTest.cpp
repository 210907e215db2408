// The demo's texts fit their boxes in every language, set with the font and
// wrapping the window uses (a software renderer on a picture in memory: no
// display needed): a story's subtitle in three lines at most, a dream's
// title inside its box under the button, broken only between words.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/TestContent.h"
#include "window/TextCache.h"

namespace nuko::test {
namespace {

using nlohmann::json;

json readJson(const std::string& name) {
  std::ifstream in(std::string(NUKO_CONTENT_DIR) + "/" + name);
  return json::parse(in);
}

// The first node called `name` in a scene's tree.
const json* findNode(const json& nodes, const std::string& name) {
  for (const json& n : nodes) {
    if (n["name"] == name) return &n;
    if (n.contains("children")) {
      if (const json* found = findNode(n["children"], name)) return found;
    }
  }
  return nullptr;
}

// A rectangle's size as authored (UiRect's default when it says none).
std::pair<float, float> sizeOf(const json& rect) {
  const json size = rect.value("sizeDelta", json::array({100, 100}));
  return {size[0].get<float>(), size[1].get<float>()};
}

const json& componentOf(const json& node, const std::string& kind) {
  if (node.contains("components")) {
    for (const json& c : node["components"]) {
      if (c["kind"] == kind) return c;
    }
  }
  throw std::runtime_error("no " + kind + " on " + node["name"].get<std::string>());
}

// Every language's translations, by language code.
std::map<std::string, std::map<std::string, std::string>> translations() {
  std::map<std::string, std::map<std::string, std::string>> out;
  const json table = readJson("resources/languages.json");
  for (const json& lang : table["Languages"]) {
    for (const json& t : lang["translations"]) {
      out[lang["languageId"]][t["stringId"]] = t["translation"];
    }
  }
  return out;
}

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    texts_ = std::make_unique<TextCache>(*renderer_, log_);
    if (!texts_->hasFonts()) GTEST_SKIP() << "the window's fonts are not installed";
  }
  void TearDown() override {
    texts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // The lines a label's text is set in, as the drawer sets it at `unit`
  // window pixels per unit of its space.
  const std::vector<TextLine>& lines(const std::string& text, const json& label, float width,
                                     float unit = 1) {
    TextStyle style;
    style.size = static_cast<int>(std::lround(label.value("fontSize", 40) * unit));
    style.wrapWidth = static_cast<int>(width * unit);
    return texts_->lines(text, style);
  }
  int textHeight(const std::string& text, const json& label, float width) {
    TextStyle style;
    style.size = label.value("fontSize", 40);
    style.wrapWidth = static_cast<int>(width);
    return texts_->text(text, style).height;
  }

  Log log_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextCache> texts_;
};

TEST_F(TextFitTest, EverySubtitleTakesThreeLinesAtMostInEveryLanguage) {
  const auto all = translations();
  ASSERT_EQ(all.size(), 11u);
  struct Story {
    const char* scene;
    const char* ids;  // the prefix of its texts' ids
  };
  for (const Story& story :
       {Story{"scenes/story2.json", "s2_"}, Story{"scenes/story3.json", "s3_"},
        Story{"scenes/story4.json", "s4_"}, Story{"scenes/story6.json", "s6_"},
        Story{"scenes/story7.json", "s7_"}}) {
    const std::string scene = story.scene;
    const json nodes = readJson(scene)["nodes"];
    const json* subtitle = findNode(nodes, "Subtitle");
    ASSERT_NE(subtitle, nullptr) << scene;
    const json& rect = componentOf(*subtitle, "UiRect");
    const json& label = componentOf(*subtitle, "TextLabel");
    const auto [width, height] = sizeOf(rect);
    int checked = 0;
    for (const auto& [code, strings] : all) {
      for (const auto& [id, text] : strings) {
        // The texts a story writes there: its frames' and choices' lines.
        if (id.rfind(story.ids, 0) != 0 || id.ends_with("_title")) continue;
        SCOPED_TRACE(code + " " + id);
        // As a phone upright, a tablet and a desktop set it (the drawer's
        // quarter-octave steps of 0.47, 1.12 and 1.68 pixels a unit).
        for (float unit : {0.5f, 1.0f, 1.189207f, 1.681793f}) {
          EXPECT_LE(lines(text, label, width, unit).size(), 3u) << text << " at " << unit;
        }
        EXPECT_LE(textHeight(text, label, width), height) << text;
        ++checked;
      }
    }
    EXPECT_GT(checked, 11 * 5) << scene;
  }
}

TEST_F(TextFitTest, DreamTitlesFitUnderTheirButtonsAndBreakOnlyBetweenWords) {
  const auto all = translations();
  ASSERT_EQ(all.size(), 11u);
  const json nodes = readJson("scenes/main.json")["nodes"];
  const json* clouds = findNode(nodes, "Clouds");
  ASSERT_NE(clouds, nullptr);
  for (const char* button : {"Story2", "Story3", "Story4", "Story6", "Story7"}) {
    const json* b = findNode((*clouds)["children"], button);
    ASSERT_NE(b, nullptr);
    const json* title = findNode((*b)["children"], "Title");
    ASSERT_NE(title, nullptr);
    const json& rect = componentOf(*title, "UiRect");
    const json& label = componentOf(*title, "TextLabel");
    const std::string id = componentOf(*title, "TrText")["stringId"];
    const auto [width, height] = sizeOf(rect);
    for (const auto& [code, strings] : all) {
      const std::string& text = strings.at(id);
      SCOPED_TRACE(code + " " + text);
      EXPECT_LE(textHeight(text, label, width), height);
      const auto& set = lines(text, label, width);
      for (const TextLine& line : set) EXPECT_LE(line.width, width);
      // A text with spaces between its words breaks only there.
      if (text.find(' ') == std::string::npos) continue;
      for (size_t i = 0; i + 1 < set.size(); ++i) {
        const int at = set[i].end;
        EXPECT_TRUE(at < static_cast<int>(text.size()) && text[at] == ' ')
            << "broken inside a word after \"" << text.substr(set[i].begin, at - set[i].begin)
            << "\"";
      }
    }
  }
}

TEST_F(TextFitTest, TheWakeUpQuestionAndItsAnswersFitTheirBoxesInEveryLanguage) {
  const auto all = translations();
  ASSERT_EQ(all.size(), 11u);
  const json nodes = readJson("scenes/story2.json")["nodes"];
  for (const char* name : {"Question", "YesLabel", "NoLabel"}) {
    const json* node = findNode(nodes, name);
    ASSERT_NE(node, nullptr) << name;
    const json& rect = componentOf(*node, "UiRect");
    const json& label = componentOf(*node, "TextLabel");
    const std::string id = componentOf(*node, "TrText")["stringId"];
    const auto [width, height] = sizeOf(rect);
    for (const auto& [code, strings] : all) {
      const std::string& text = strings.at(id);
      SCOPED_TRACE(code + " " + text);
      EXPECT_LE(textHeight(text, label, width), height);
      for (const TextLine& line : lines(text, label, width)) EXPECT_LE(line.width, width);
    }
  }
}

// Every node under `nodes` with a localized label (TextLabel and TrText).
void localizedLabels(const json& nodes, const std::string& parent,
                     std::vector<std::pair<std::string, const json*>>& out) {
  for (const json& n : nodes) {
    const std::string path =
        parent.empty() ? n["name"].get<std::string>() : parent + "/" + n["name"].get<std::string>();
    bool label = false, localized = false;
    for (const json& c : n.value("components", json::array())) {
      label |= c["kind"] == "TextLabel";
      localized |= c["kind"] == "TrText";
    }
    if (label && localized) out.emplace_back(path, &n);
    if (n.contains("children")) localizedLabels(n["children"], path, out);
  }
}

TEST_F(TextFitTest, EveryLabelOfTheMainScreenFitsItsBoxInEveryLanguage) {
  const auto all = translations();
  ASSERT_EQ(all.size(), 11u);
  const json nodes = readJson("scenes/main.json")["nodes"];
  std::vector<std::pair<std::string, const json*>> labels;
  localizedLabels(nodes, "", labels);
  ASSERT_GT(labels.size(), 8u);
  for (const auto& [path, node] : labels) {
    const json& rect = componentOf(*node, "UiRect");
    const json& label = componentOf(*node, "TextLabel");
    const std::string id = componentOf(*node, "TrText")["stringId"];
    const auto [width, height] = sizeOf(rect);
    for (const auto& [code, strings] : all) {
      if (!strings.count(id)) continue;
      const std::string& text = strings.at(id);
      SCOPED_TRACE(path + " " + code + " " + text);
      EXPECT_LE(textHeight(text, label, width), height);
      for (const TextLine& line : lines(text, label, width)) EXPECT_LE(line.width, width);
    }
  }
}

}  // namespace
}  // namespace nuko::test

namespace nuko::test {
namespace {

// Chinese breaks between any two letters; the window's breaking never leaves
// a closing mark to start a line (it takes the letter before it along), and
// the texture is set in exactly the lines it reports.
TEST_F(TextFitTest, NoLineStartsWithAClosingMarkAndTheTextureHasTheLinesReported) {
  const std::string text = translations().at("zh").at("s3_c1_f0");
  const std::vector<std::string> closing{"！", "。", "，", "、", "？"};
  bool pulledDown = false;
  for (int width = 120; width <= 1200; width += 3) {
    SCOPED_TRACE(width);
    TextStyle style;
    style.size = 40;
    style.wrapWidth = width;
    const std::vector<TextLine>& set = texts_->lines(text, style);
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.front().begin, 0);
    EXPECT_EQ(set.back().end, static_cast<int>(text.size()));
    for (size_t i = 1; i < set.size(); ++i) {
      EXPECT_EQ(set[i].begin, set[i - 1].end);
      for (const std::string& mark : closing) {
        EXPECT_NE(text.compare(set[i].begin, mark.size(), mark), 0) << "line " << i;
      }
    }
    const int skip = texts_->metrics(text, style).lineSkip;
    EXPECT_EQ(texts_->text(text, style).height / skip, static_cast<int>(set.size()));
    pulledDown |= text.substr(set.back().begin) == "安！";
  }
  EXPECT_TRUE(pulledDown) << "at some width the library alone leaves \"！\" on its own line";
}

}  // namespace
}  // namespace nuko::test
