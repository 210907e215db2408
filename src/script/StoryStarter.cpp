/*
 * Builds the text files of a new story from fixed tables and writes them to a folder. storyStarter
 * composes the script and its translations in memory, without checking its arguments or touching
 * the disk. writeStoryStarter goes first through the checks that storyStarter leaves out: it
 * settles the name, checks the title, asks for the texts, and makes sure that no target file
 * exists before it writes the first one. The tables share one line order, so an index means the
 * same line in each of them.
 */
#include "script/StoryStarter.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/io/Files.h"
#include "script/ScriptParser.h"

namespace nuko {

namespace fs = std::filesystem;

namespace {

// The starter's lines in every language: the first frame, the decision
// frame, its two choices, and the frame of each branch.
constexpr size_t kLines = 6;
// One language's row. The position of a line is its meaning: index 2 is the first choice here,
// "choice_a" in kIds and that choice's picture in kPictures, so a line moved in one table has to
// move in all of them.
struct StarterTexts {
  const char* code;
  std::array<const char*, kLines> lines;
};
// English has to stay the second row, because textsIn falls back to kTexts[1].
const StarterTexts kTexts[] = {
    {"es",
     {"Nuko se duerme y sube flotando a un sueño.", "Dos caminos se alejan. ¿Cuál tomará Nuko?",
      "El camino de las flores.", "El camino de las estrellas.",
      "Las flores cabecean con sueño junto al camino. ¡Buenas noches, Nuko!",
      "Las estrellas tararean una canción suave. ¡Buenas noches, Nuko!"}},
    {"en",
     {"Nuko falls asleep and floats up into a dream.",
      "Two paths lead away. Which one shall Nuko take?", "The flower path.", "The star path.",
      "Flowers nod sleepily along the path. Good night, Nuko!",
      "The stars hum a quiet song. Good night, Nuko!"}},
    {"pt",
     {"O Nuko adormece e flutua para dentro de um sonho.",
      "Dois caminhos seguem em frente. Qual o Nuko vai escolher?", "O caminho das flores.",
      "O caminho das estrelas.",
      "As flores balançam, sonolentas, ao longo do caminho. Boa noite, Nuko!",
      "As estrelas cantarolam uma canção baixinha. Boa noite, Nuko!"}},
    {"zh",
     {"努科睡着了，轻轻飘进了梦里。", "有两条小路。努科走哪一条呢？", "开满花的小路。",
      "星星小路。", "路边的花儿困得直点头。晚安，努科！", "星星轻轻地哼着歌。晚安，努科！"}},
    {"ja",
     {"ヌコは ねむって、ゆめの なかへ ふわりと のぼります。",
      "みちが ふたつ あります。ヌコは どちらへ いくでしょう？", "おはなの みち。",
      "おほしさまの みち。", "みちの おはなが ねむそうに ゆれています。おやすみ、ヌコ！",
      "おほしさまが しずかに うたっています。おやすみ、ヌコ！"}},
    {"ko",
     {"누코가 잠들어 꿈속으로 둥실 떠올라요.", "길이 두 갈래 있어요. 누코는 어느 길로 갈까요?",
      "꽃길.", "별길.", "길가의 꽃들이 졸린 듯 고개를 끄덕여요. 잘 자, 누코!",
      "별들이 조용히 노래를 흥얼거려요. 잘 자, 누코!"}},
    {"fr",
     {"Nuko s'endort et s'envole dans un rêve.",
      "Deux chemins s'en vont. Lequel Nuko va-t-il prendre ?", "Le chemin des fleurs.",
      "Le chemin des étoiles.", "Les fleurs hochent la tête, tout endormies. Bonne nuit, Nuko !",
      "Les étoiles fredonnent une douce chanson. Bonne nuit, Nuko !"}},
    {"it",
     {"Nuko si addormenta e vola su, dentro un sogno.",
      "Ci sono due sentieri. Quale prenderà Nuko?", "Il sentiero dei fiori.",
      "Il sentiero delle stelle.",
      "I fiori lungo il sentiero annuiscono assonnati. Buonanotte, Nuko!",
      "Le stelle canticchiano una canzone dolce. Buonanotte, Nuko!"}},
    {"de",
     {"Nuko schläft ein und schwebt in einen Traum.", "Zwei Wege führen fort. Welchen nimmt Nuko?",
      "Der Blumenweg.", "Der Sternenweg.", "Die Blumen am Weg nicken müde. Gute Nacht, Nuko!",
      "Die Sterne summen ein leises Lied. Gute Nacht, Nuko!"}},
    {"ru",
     {"Нуко засыпает и улетает в сон.", "Впереди две тропинки. Какую выберет Нуко?",
      "Цветочная тропинка.", "Звёздная тропинка.",
      "Цветы у тропинки сонно кивают. Спокойной ночи, Нуко!",
      "Звёзды тихо напевают песенку. Спокойной ночи, Нуко!"}},
    {"tk",
     {"Nuko uykuya dalıyor ve bir rüyaya doğru süzülüyor.", "İki yol var. Nuko hangisini seçecek?",
      "Çiçekli yol.", "Yıldızlı yol.",
      "Yolun kenarındaki çiçekler uykulu uykulu başını sallıyor. İyi geceler, Nuko!",
      "Yıldızlar usulca bir şarkı mırıldanıyor. İyi geceler, Nuko!"}},
};

// Each line's id (after the story's name) and the demo picture it starts with.
const std::array<const char*, kLines> kIds = {"f0", "f1", "choice_a", "choice_b", "a_f0", "b_f0"};
// Matched to kIds by position, not by letter: "choice_b" and "b_f0" start with the pictures
// s3_choice_c and s3_c_f0.
const std::array<const char*, kLines> kPictures = {"pictures/s3_f0",       "pictures/s3_f1",
                                                   "pictures/s3_choice_a", "pictures/s3_choice_c",
                                                   "pictures/s3_a_f0",     "pictures/s3_c_f0"};

// A code without a row gets the English texts, so a language added to storyLanguages() alone still
// yields a complete file. The reference points into the static table and stays valid.
const StarterTexts& textsIn(const std::string& code) {
  for (const StarterTexts& t : kTexts) {
    if (code == t.code) return t;
  }
  return kTexts[1];
}

}  // namespace

StoryStarter storyStarter(const std::string& name, const std::string& title) {
  auto id = [&](size_t i) { return name + "_" + kIds[i]; };
  const StarterTexts& en = textsIn("en");
  std::string s;
  s += fmt::format("# {}: a story script (docs/authoring.md). Each line ends with its id;\n", name);
  s += "# the translations are in the files beside it, by id.\n";
  s += fmt::format("title: {} #{}_title\n\n", title, name);
  // Adds a frame's line and, two spaces deeper, its picture. The indent carries the nesting, so it
  // has to go on both lines.
  auto frame = [&](size_t i, const std::string& indent) {
    s += fmt::format("{}{} #{}\n{}  picture: {}\n", indent, en.lines[i], id(i), indent,
                     kPictures[i]);
  };
  frame(0, "");
  frame(1, "");
  for (size_t c = 0; c < 2; ++c) {
    s += fmt::format("  * {} #{}\n    picture: {}\n", en.lines[2 + c], id(2 + c), kPictures[2 + c]);
    frame(4 + c, "    ");
  }
  StoryStarter out;
  out.script = s;
  for (const std::string& code : storyLanguages()) {
    // The script itself holds the English lines, so English gets no translation file.
    if (code == "en") continue;
    const StarterTexts& t = textsIn(code);
    std::string f = fmt::format("# {} in {}: a line \"id: text\" for each line of {}.story\n", name,
                                code, name);
    // The title is the author's own text and goes untranslated into each file.
    f += fmt::format("{}_title: {}\n", name, title);
    for (size_t i = 0; i < kLines; ++i) f += fmt::format("{}: {}\n", id(i), t.lines[i]);
    out.translations.emplace_back(code, f);
  }
  return out;
}

std::optional<std::vector<std::string>> writeStoryStarter(const fs::path& folder,
                                                          const std::string& title,
                                                          const std::string& name,
                                                          std::string& error) {
  std::error_code ec;
  std::string story = name;
  if (story.empty()) {
    // The search starts at story2 and looks at the .story file alone; translation files of the
    // same name are caught by the check further down.
    for (int n = 2; story.empty(); ++n) {
      const std::string candidate = fmt::format("story{}", n);
      if (!fs::exists(folder / (candidate + ".story"), ec)) story = candidate;
    }
  }
  // The name becomes part of file names and ids, so path separators, dots, spaces and "#" must
  // stay out. all_of is true for an empty string, hence the separate test.
  if (story.empty() || !std::all_of(story.begin(), story.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
      })) {
    error = fmt::format("the name \"{}\" is not lower case letters, digits and _", story);
    return std::nullopt;
  }
  // A line break would end the title's line early, and "#" marks where the id begins.
  if (title.empty() || title.find_first_of("\n#") != std::string::npos) {
    error = "the title is one line of text, without #";
    return std::nullopt;
  }
  StoryStarter starter = storyStarter(story, title);
  // The script goes in first, which makes it the first path in the returned list.
  std::vector<std::pair<fs::path, std::string>> files = {
      {folder / (story + ".story"), starter.script}};
  for (const auto& [code, text] : starter.translations) {
    files.emplace_back(folder / (story + "." + code + ".txt"), text);
  }
  // A pass of its own before any writing: if only the last translation exists already, the call
  // still fails with nothing written.
  for (const auto& [path, text] : files) {
    if (fs::exists(path, ec)) {
      error = fmt::format("{} exists already: a new story needs a new name", path.generic_string());
      return std::nullopt;
    }
  }
  fs::create_directories(folder, ec);
  std::vector<std::string> written;
  for (const auto& [path, text] : files) {
    // A failure here ends the call, but files written before it stay on disk. The message is built
    // from the old `error` before it replaces it.
    if (!files::write(path, text, error)) {
      error = fmt::format("{}: {}", path.generic_string(), error);
      return std::nullopt;
    }
    written.push_back(path.generic_string());
  }
  return written;
}

}  // namespace nuko
