// The JSON examples of the docs are real: each one loads as what it shows,
// so the docs cannot drift from the file formats unnoticed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "audio/SoundsData.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Sprite.h"
#include "script/StoryBuild.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

using nlohmann::json;

// The docs folder is expected beside the content folder.
const std::filesystem::path kDocs = std::filesystem::path(NUKO_CONTENT_DIR) / "../docs";

// The ```json blocks of a document, in order.
std::vector<std::string> jsonBlocks(const std::string& doc) {
  // A document that cannot be opened gives an empty list, not an error.
  std::ifstream in(kDocs / doc);
  std::vector<std::string> out;
  std::string line, block;
  bool inside = false;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 is a test for "starts with", so an indented fence does
    // not count. A block that is never closed is dropped.
    if (!inside && line.rfind("```json", 0) == 0) {
      inside = true;
      block.clear();
    } else if (inside && line.rfind("```", 0) == 0) {
      inside = false;
      out.push_back(block);
    } else if (inside) {
      block += line + "\n";
    }
  }
  return out;
}

// A block of several objects one after another (listeners, excerpts),
// separated by white space or commas.
json objects(const std::string& block) {
  // The parser takes one value at a time, so the text is first cut into its outermost values by
  // counting brackets. In {"a":1}, {"b":2} the depth returns to 0 at index 6, which cuts out the
  // first seven characters. The comma and space lie at depth 0 and are skipped, and the next value
  // starts at index 9.
  json out = json::array();
  int depth = 0;
  bool inString = false, escaped = false;
  size_t start = 0;
  for (size_t i = 0; i < block.size(); ++i) {
    char c = block[i];
    // Brackets inside a string must not change the depth, and a quote after a backslash does not
    // end the string.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '{' || c == '[') {
      // The depth is compared before it is raised, so the start is noted for an outermost bracket
      // and not for nested ones.
      if (depth++ == 0) start = i;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      // Both kinds of bracket share one count, so a mismatched pair such as {] gets this far and
      // is refused by the parser, which throws.
      out.push_back(json::parse(block.substr(start, i + 1 - start)));
    }
  }
  if (depth != 0 || inString) throw std::runtime_error("unbalanced example");
  return out;
}

TEST(DocExamplesTest, EveryExampleOfTheSceneFormatLoads) {
  std::vector<std::string> blocks = jsonBlocks("scene-format.md");
  // The blocks are used by their place in the document: manifest, scene, listeners, template, data
  // asset, sprite. An example added or moved there needs a change here.
  ASSERT_EQ(blocks.size(), 6u);
  Runtime rt{{NUKO_CONTENT_DIR}};
  std::string error;

  // The manifest names scene files the content has.
  json manifest = json::parse(blocks[0]);
  for (auto& [index, file] : manifest["scenes"].items())
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(NUKO_CONTENT_DIR) / file.get<std::string>()))
        << file;

  // The scene builds.
  std::vector<std::unique_ptr<SceneNode>> roots;
  EXPECT_TRUE(SceneBuilder::buildScene(json::parse(blocks[1]), "docs/scene.json", rt.resources(),
                                       roots, error))
      << error;

  // The listeners load on a button, with the nodes they name.
  json listeners = objects(blocks[2]);
  ASSERT_EQ(listeners.size(), 3u);
  // In these braces a list made up of pairs that begin with a string becomes an object, and other
  // lists become arrays. The extra pair of braces around a lone component therefore makes it an
  // array of one object.
  json scene = {{"nodes",
                 {{{"name", "Story"},
                   {"children",
                    {{{"name", "Camera"}, {"components", {{{"kind", "MovieCameraAnimation"}}}}}}}},
                  {{"name", "Panel"}, {"components", {{{"kind", "UIAlphaTween"}}}}},
                  {{"name", "Button"},
                   {"components", {{{"kind", "ButtonControl"}, {"onClick", listeners}}}}}}}};
  // Removes the nodes of the previous example, so that the list starts empty for this scene.
  roots.clear();
  EXPECT_TRUE(SceneBuilder::buildScene(scene, "docs/listeners.json", rt.resources(), roots, error))
      << error;

  // The template builds.
  EXPECT_NE(SceneBuilder::buildTemplate(json::parse(blocks[3]), "docs/template.json",
                                        rt.resources(), error),
            nullptr)
      << error;

  // The data asset and the sprite load from a folder of their own.
  TempDir content;
  content.write("data/doc.json", blocks[4]);
  content.write("sprites/moon.json", blocks[5]);
  // The store below is rooted in the temporary folder, so the sound and the picture have to be
  // copied there to be found.
  for (const char* file : {"sounds/chime.wav", "pictures/bg_night.png"}) {
    std::filesystem::create_directories((content.path() / file).parent_path());
    std::filesystem::copy_file(std::filesystem::path(NUKO_CONTENT_DIR) / file,
                               content.path() / file);
  }
  ResourceStore store(content.path());
  // Assets are loaded by path without the extension: data/doc is the file data/doc.json.
  auto bank = store.load<SoundsData>("data/doc", error);
  ASSERT_NE(bank, nullptr) << error;
  EXPECT_EQ(bank->sounds.size(), 1u);
  auto sprite = store.load<Sprite>("sprites/moon", error);
  ASSERT_NE(sprite, nullptr) << error;
  EXPECT_EQ(sprite->name(), "moon");
}

TEST(DocExamplesTest, TheExcerptsOfTheOtherDocsAreWellFormed) {
  for (const char* doc : {"animation.md", "authoring.md"}) {
    for (const std::string& block : jsonBlocks(doc)) {
      // Checks syntax alone: unbalanced or malformed JSON throws, but nothing is built from these
      // excerpts.
      EXPECT_NO_THROW(objects(block)) << doc << ":\n" << block;
    }
  }
}

// The plain ``` blocks of a document, in order.
std::vector<std::string> plainBlocks(const std::string& doc) {
  std::ifstream in(kDocs / doc);
  std::vector<std::string> out;
  std::string line, block;
  bool inside = false, plain = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) {
      if (inside && plain) out.push_back(block);
      // A closing fence looks just like a plain opening one, so the kind is decided while outside
      // a block and kept until its end. Blocks with a language tag are followed too, or their
      // closing fence would be taken for the start of a plain block.
      if (!inside) plain = line == "```";
      inside = !inside;
      block.clear();
    } else if (inside) {
      block += line + "\n";
    }
  }
  return out;
}

// The story on one page of authoring.md builds, and with the faults its
// text describes it reports what the text shows.
TEST(DocExamplesTest, TheStoryOnOnePageBuildsAndItsFaultsAreAsShown) {
  const std::vector<std::string> blocks = plainBlocks("authoring.md");
  ASSERT_GE(blocks.size(), 2u);
  const std::string& script = blocks[0];
  const std::string& spanish = blocks[1];
  std::string faults;
  for (const std::string& b : blocks) {
    // The faults are found by their first line and not by position, so other blocks may stand
    // between them and the translation.
    if (b.rfind("content/stories/story5.ko.txt", 0) == 0) faults = b;
  }
  ASSERT_FALSE(faults.empty());
  // Compiles the story in a fresh content tree and returns its errors, one per line, or an empty
  // string when there are none. The arguments choose what is broken: the script, the translations,
  // the Korean one by itself, or the frog picture.
  auto build = [](const std::string& script, const std::string& translation,
                  const std::string& korean, bool frogDrawn) {
    TempDir dir;
    dir.write("content/manifest.json", "{\"scenes\": {}}");
    std::filesystem::create_directories(dir.path() / "content/resources");
    std::filesystem::copy_file(
        std::filesystem::path(NUKO_CONTENT_DIR) / "resources/AudioSystem.json",
        dir.path() / "content/resources/AudioSystem.json");
    for (const char* name :
         {"s5_f0", "s5_f1", "s5_green", "s5_green_f0", "s5_brown", "s5_brown_f0"})
      dir.write(std::string("content/art/") + name + ".svg", "<svg/>");
    if (frogDrawn) dir.write("content/art/s5_frog.svg", "<svg/>");
    dir.write("content/stories/story5.story", script);
    // Every language but Korean gets the same text, so a fault in the translation is repeated for
    // nine files, while Korean can have one of its own.
    for (const char* code : {"es", "pt", "zh", "ja", "ko", "fr", "it", "de", "ru", "tk"}) {
      dir.write(std::string("content/stories/story5.") + code + ".txt",
                std::string(code) == "ko" ? korean : translation);
    }
    std::vector<ScriptError> errors;
    compileStoryFiles({dir.path() / "content/stories/story5.story"}, std::nullopt, errors);
    std::string out;
    // Joining an empty name adds the final slash, so what remains after the cut begins with
    // content/, as in the document.
    const std::string prefix = (dir.path() / "").generic_string();
    for (const ScriptError& e : errors) {
      std::string line = e.text();
      // Repeats until no match is left, since one error text may name several paths.
      for (size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
      out += line + "\n";
    }
    return out;
  };
  // The unbroken story must give no errors, so that those below come from the edits.
  EXPECT_EQ(build(script, spanish, spanish, true), "");

  const std::string frame = "    The green frog sings a slow song. Good night! #s5_green_f0\n";
  // Erasing at a position that was not found would throw, so a reworded document fails here with a
  // clearer message.
  ASSERT_NE(script.find(frame), std::string::npos);
  std::string broken = script;
  broken.erase(broken.find(frame), frame.size());
  std::string translation = spanish;
  // The length runs from the id to the line break, plus one for the break itself: with the id at
  // 100 and the break at 140, 41 characters go.
  translation.erase(translation.find("s5_green_f0:"),
                    translation.find('\n', translation.find("s5_green_f0:")) + 1 -
                        translation.find("s5_green_f0:"));
  std::string korean = translation;
  // Korean starts from the shortened translation, so it lacks s5_green_f0 as well. Renaming s5_f1,
  // 6 characters with its colon, leaves that line missing and adds an id the script does not have.
  korean.replace(korean.find("s5_f1:"), 6, "s5_pond:");
  // The document's block goes on with a summary line that is not among the errors build returns,
  // so the comparison stops before it.
  const std::string shown = faults.substr(0, faults.find("nuko story build:"));
  EXPECT_EQ(build(broken, translation, korean, false), shown);
}

}  // namespace
}  // namespace nuko::test
