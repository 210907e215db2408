/*
 * Turns story scripts on disk into content files held in memory, then writes those that changed.
 * Each script is read with its translations and compiled on its own, into its own slot with its
 * own fault list; afterwards the files that stories share, the translation table and the manifest,
 * are built in script order and attached to the builds as extra outputs. Faults are collected as
 * the work goes on, and a build whose script had one has `compiled` empty, which the later steps
 * skip. Nothing reaches the disk until writeStoryBuilds is given the result.
 */
#include "script/StoryBuild.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <tuple>

#include "platform/core/WorkThreads.h"
#include "platform/io/Files.h"
#include "platform/scene/JsonReader.h"
#include "script/ScriptParser.h"
#include "script/TranslationTable.h"

namespace nuko {

namespace fs = std::filesystem;

// The path is made absolute first, so that a bare "story2.story" still has folders above it to
// search. For "/a/source/x.story" the walk tries "/a/source", "/a" and "/".
std::optional<fs::path> storyContentFolder(const fs::path& script) {
  std::error_code ec;
  fs::path dir = fs::absolute(script, ec).parent_path();
  for (; !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_regular_file(dir / "manifest.json", ec)) return dir;
    // The root is its own parent, so without this the loop would not end where no manifest is
    // found.
    if (dir == dir.parent_path()) break;
  }
  return std::nullopt;
}

namespace {

std::optional<std::string> readText(const fs::path& path, const std::string& shown,
                                    std::vector<ScriptError>& errors) {
  std::string error;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    errors.push_back({{shown, 1, 1}, "no such file"});
    return std::nullopt;
  }
  std::optional<std::string> bytes = files::read(path, error);
  if (!bytes) errors.push_back({{shown, 1, 1}, "cannot be read: " + error});
  return bytes;
}

const std::string kTable = "resources/languages.json";

// The stories compiled into a content folder so far, by group.
std::vector<std::string> compiledStories(const fs::path& content) {
  std::vector<std::string> groups;
  std::error_code ec;
  // With an error code passed in, a missing folder gives an empty range instead of an exception,
  // so a content folder without stories yields an empty list.
  for (const auto& entry : fs::directory_iterator(content / "source/stories", ec)) {
    if (entry.path().extension() == ".json") groups.push_back(entry.path().stem().string());
  }
  // Directory entries come in no set order; sorting keeps the groups the same from run to run.
  std::sort(groups.begin(), groups.end());
  return groups;
}

// Each content folder's translation table with its stories' texts in it,
// written with the last of its stories.
void addTranslationTables(std::vector<StoryBuild>& builds, std::vector<ScriptError>& errors) {
  // Each folder is listed once, so its table is loaded once and the texts of all its stories
  // gather in the same Json.
  std::vector<fs::path> folders;
  for (const StoryBuild& b : builds) {
    if (b.compiled && std::find(folders.begin(), folders.end(), b.content) == folders.end())
      folders.push_back(b.content);
  }
  for (const fs::path& folder : folders) {
    std::string error;
    std::optional<std::string> bytes = files::read(folder / kTable, error);
    if (!bytes) continue;  // no table yet: the content build makes it
    // Read quickly where the text is well-formed (all of a built table is).
    storylayout::Json table;
    if (!JsonReader::read(*bytes, table)) table = storylayout::Json::parse(*bytes, nullptr, false);
    // The fallback parse does not throw but marks bad text as discarded. That or a top level that
    // is no object becomes a fault here, and the folder's stories go on without a table among
    // their outputs.
    if (table.is_discarded() || !table.is_object()) {
      errors.push_back({{(folder / kTable).generic_string(), 1, 1},
                        "the translation table is not JSON; run tools/build-content.py"});
      continue;
    }
    std::vector<std::string> groups = compiledStories(folder);
    StoryBuild* last = nullptr;
    for (StoryBuild& b : builds) {
      if (!b.compiled || b.content != folder) continue;
      // A story compiled for the first time has no file in source/stories until the builds are
      // written, so its group is added here.
      if (std::find(groups.begin(), groups.end(), b.story) == groups.end()) {
        groups.push_back(b.story);
      }
      mergeStoryTexts(table, b.story, b.compiled->texts, groups);
      last = &b;
    }
    // `last` cannot be null: each folder in the list came from a compiled build, which the loop
    // above meets again.
    last->compiled->outputs.push_back({kTable, storylayout::dumpJson(table)});
  }
}

// A story new to its content folder gets a scene of the manifest: the first
// free build index from 2 on (0 and 1 are the launch and main screens).
void addToManifests(std::vector<StoryBuild>& builds, std::vector<ScriptError>& errors) {
  for (StoryBuild& b : builds) {
    if (!b.compiled) continue;
    const fs::path file = b.content / "manifest.json";
    std::string error;
    std::optional<std::string> bytes = files::read(file, error);
    storylayout::Json manifest =
        bytes ? storylayout::Json::parse(*bytes, nullptr, false) : storylayout::Json();
    // An output of an earlier story of this build holds the newest manifest.
    for (const StoryBuild& other : builds) {
      // Stops at this build, as only the ones before it have been given their scene. A match does
      // not end the search, so the latest of the earlier manifests is the one used.
      if (&other == &b) break;
      if (!other.compiled || other.content != b.content) continue;
      for (const CompiledStory::Output& out : other.compiled->outputs) {
        if (out.name == "manifest.json") manifest = storylayout::Json::parse(out.text);
      }
    }
    if (!manifest.is_object() || !manifest["scenes"].is_object()) {
      errors.push_back(
          {{file.generic_string(), 1, 1}, "no manifest with \"scenes\" to add the story to"});
      continue;
    }
    storylayout::Json& scenes = manifest["scenes"];
    const std::string scene = storySceneName(b.story);
    // A scene already listed under some index keeps it, and the build gets no manifest output.
    if (std::any_of(scenes.begin(), scenes.end(), [&](const auto& v) { return v == scene; }))
      continue;
    // With the keys 0, 1, 2 and 4 this stops at 3; the next new story of the folder starts from
    // the manifest made here and gets 5.
    int index = 2;
    while (scenes.contains(std::to_string(index))) ++index;
    scenes[std::to_string(index)] = scene;
    b.compiled->outputs.push_back({"manifest.json", storylayout::dumpJson(manifest)});
  }
}

// Reads and compiles one script with its translation files; nothing where
// it cannot be read at all. Touches nothing but its own arguments.
std::optional<StoryBuild> compileStoryFile(const fs::path& path,
                                           const std::optional<fs::path>& content,
                                           std::vector<ScriptError>& errors) {
  const std::string shown = path.generic_string();
  StoryBuild build;
  build.script = path;
  build.story = path.stem().string();
  if (path.extension() != ".story") {
    errors.push_back({{shown, 1, 1}, "a story script's name ends in .story"});
    return std::nullopt;
  }
  {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      errors.push_back({{shown, 1, 1}, "no such file"});
      return std::nullopt;
    }
  }
  std::optional<fs::path> folder = content ? content : storyContentFolder(path);
  if (!folder) {
    errors.push_back(
        {{shown, 1, 1},
         "no content folder (with a manifest.json) above it; name one with --content"});
    return std::nullopt;
  }
  build.content = *folder;
  const size_t before = errors.size();
  std::optional<std::string> text = readText(path, shown, errors);
  if (!text) return std::nullopt;
  StoryScript script = parseStoryScript(*text, shown, errors);
  std::vector<ScriptTranslation> translations;
  for (const std::string& code : storyLanguages()) {
    if (code == script.language) continue;
    fs::path file = path.parent_path() / (build.story + "." + code + ".txt");
    std::error_code ec;
    if (!fs::exists(file, ec)) continue;  // the compiler names each missing one
    if (std::optional<std::string> t = readText(file, file.generic_string(), errors)) {
      translations.push_back(parseScriptTranslation(*t, file.generic_string(), code, errors));
    }
  }
  StoryContent has;
  has.has = [dir = *folder](const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(dir / name, ec);
  };
  std::string error;
  // The interface voice prompts every story carries come from their template.
  const fs::path audioSystem = *folder / "resources/AudioSystem.json";
  if (auto bytes = files::read(audioSystem, error)) {
    has.audioSystem = storylayout::Json::parse(*bytes, nullptr, false);
  }
  // Without a usable template the story is already refused, but null takes its place so that the
  // compile below can still run and report the script's own faults.
  if (has.audioSystem.is_discarded() || !has.audioSystem.is_object()) {
    errors.push_back({{audioSystem.generic_string(), 1, 1},
                      "the interface voice prompts' template is missing or not JSON"});
    has.audioSystem = nullptr;
  }
  // Runs even after faults in the parse or the translations, so that one run reports as much as it
  // can. compileStory judges only by the faults it adds itself, so the reset below is what drops a
  // result made from a script that was read with faults.
  build.compiled = compileStory(script, translations, build.story, has, errors);
  if (errors.size() > before) build.compiled.reset();
  return build;
}

}  // namespace

std::vector<StoryBuild> compileStoryFiles(const std::vector<fs::path>& scripts,
                                          const std::optional<fs::path>& content,
                                          std::vector<ScriptError>& errors) {
  // Each script is compiled on its own, a few at once; the tables they
  // share are filled in after, in the scripts' order.
  struct Compiled {
    std::optional<StoryBuild> build;
    std::vector<ScriptError> errors;
  };
  // Sized before the threads start, so each job writes only to its own element and needs no lock.
  std::vector<Compiled> compiled(scripts.size());
  forEachOnThreads(scripts.size(), defaultWorkThreads(), [&](size_t i) {
    // An exception is caught inside the job, so it becomes a fault of that script and the others
    // still compile. `build` stays unset and is left out of the list below.
    try {
      compiled[i].build = compileStoryFile(scripts[i], content, compiled[i].errors);
    } catch (const std::exception& e) {
      compiled[i].errors.push_back(
          {{scripts[i].generic_string(), 1, 1}, std::string("cannot be compiled: ") + e.what()});
    }
  });
  std::vector<StoryBuild> builds;
  for (Compiled& c : compiled) {
    errors.insert(errors.end(), std::make_move_iterator(c.errors.begin()),
                  std::make_move_iterator(c.errors.end()));
    if (c.build) builds.push_back(std::move(*c.build));
  }
  // Both steps look across builds that share a content folder, so they need the whole list, in the
  // scripts' order.
  addTranslationTables(builds, errors);
  addToManifests(builds, errors);
  // In the order of the files and their lines, as an editor lists them.
  std::stable_sort(errors.begin(), errors.end(), [](const ScriptError& a, const ScriptError& b) {
    // File, then line, then column; being stable, the sort leaves faults at one place in the order
    // they were found.
    return std::tie(a.place.file, a.place.line, a.place.column) <
           std::tie(b.place.file, b.place.line, b.place.column);
  });
  return builds;
}

// Outputs are written in build order, which matters for manifest.json: two new stories of one
// folder each carry a copy, and the later copy, with both scenes, has to land last. The first
// failed write ends the run, and files written before it stay.
std::optional<std::vector<std::string>> writeStoryBuilds(const std::vector<StoryBuild>& builds,
                                                         std::string& error) {
  std::vector<std::string> written;
  for (const StoryBuild& b : builds) {
    if (!b.compiled) continue;
    for (const CompiledStory::Output& out : b.compiled->outputs) {
      const fs::path file = b.content / out.name;
      std::string ignored;
      std::optional<std::string> old = files::read(file, ignored);
      // A file with the same bytes is neither rewritten nor listed; one that is missing or cannot
      // be read counts as changed.
      if (old && *old == out.text) continue;
      std::error_code ec;
      // A folder that cannot be made shows up as a failed write just below.
      fs::create_directories(file.parent_path(), ec);
      if (!files::write(file, out.text, error)) {
        error = fmt::format("{}: {}", file.generic_string(), error);
        return std::nullopt;
      }
      written.push_back(out.name);
    }
  }
  return written;
}

}  // namespace nuko
