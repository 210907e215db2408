// `nuko walk`: plays every path of every story in every language, with the
// voice on and off, and reports what a listener would find wrong.

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "host/commands/HostCommand.h"
#include "host/session/HostSession.h"
#include "host/walk/StoryWalk.h"

namespace nuko {
namespace {

struct WalkOptions {
  std::string content = defaultContentFolder();
  std::string out = "walk";
  std::vector<int> stories;
  std::vector<std::string> languages;
  std::string voice;  // "", "on" or "off"
  // 0 stands for one per core; walk() turns it into a real number.
  unsigned threads = 0;
  uint64_t seed = 1;
  bool json = false;
};

// The timeline's path below the output folder, one folder a story. Letters and digits stay, '>'
// becomes '-' and anything else '_': story 3, path "a>b c", French with the voice on gives
// "story3/a-b_c-fr-voice-on.jsonl". The JSON summary calls this again, so both name the same file.
std::string fileName(const WalkRun& run) {
  std::string path;
  for (char c : run.path->name) {
    // The cast is needed: isalnum is undefined for a negative char, which the bytes of non-ASCII
    // text can be.
    path += std::isalnum(static_cast<unsigned char>(c)) ? c : (c == '>' ? '-' : '_');
  }
  return fmt::format("story{}/{}-{}-voice-{}.jsonl", run.story->index, path, run.language,
                     run.voice ? "on" : "off");
}

// Writes one JSON object a line into a ".part" file and renames it at the end, so a write that
// breaks off does not leave half a timeline under the final name.
bool writeTimeline(const std::filesystem::path& file, const WalkResult& result) {
  std::error_code ec;
  // The error code is not looked at here: without the folder the stream below fails to open, and
  // that returns false.
  std::filesystem::create_directories(file.parent_path(), ec);
  const auto partial = std::filesystem::path(file.string() + ".part");
  {
    // The inner block closes the stream, which flushes its buffer, before the rename.
    std::ofstream out(partial);
    for (const auto& line : result.timeline) out << line.dump() << "\n";
    if (!out) return false;
  }
  std::filesystem::rename(partial, file, ec);
  return !ec;
}

// Returns 2 for content or arguments it cannot use, before any path is played; 1 when a finding is
// an error or a timeline could not be written; else 0.
int walk(const WalkOptions& o) {
  std::string error;
  std::optional<WalkContent> content = findStoryPaths(o.content, error);
  if (!content) {
    std::cerr << "nuko walk: " << error << "\n";
    return 2;
  }
  // An unknown index would match nothing in the filter below, and the command would walk no path
  // and still report success. The languages are checked for the same reason.
  for (int s : o.stories) {
    bool known = std::any_of(content->stories.begin(), content->stories.end(),
                             [s](const WalkStory& st) { return st.index == s; });
    if (!known) {
      std::cerr << fmt::format("nuko walk: --story {}: no story scene with that build index\n", s);
      return 2;
    }
  }
  for (const std::string& l : o.languages) {
    if (std::find(content->languages.begin(), content->languages.end(), l) ==
        content->languages.end()) {
      std::cerr << fmt::format("nuko walk: --language {}: not a language of the table ({})\n", l,
                               fmt::join(content->languages, ", "));
      return 2;
    }
  }
  // Each run holds pointers into `content`: its story, its path and the English texts. So
  // `content` must stay unchanged and alive until the last report line is printed.
  std::vector<WalkRun> runs;
  for (const WalkStory& story : content->stories) {
    if (!o.stories.empty() &&
        std::find(o.stories.begin(), o.stories.end(), story.index) == o.stories.end())
      continue;
    for (const StoryPath& path : story.paths) {
      for (const std::string& lang : content->languages) {
        if (!o.languages.empty() &&
            std::find(o.languages.begin(), o.languages.end(), lang) == o.languages.end())
          continue;
        for (bool voice : {true, false}) {
          // With "on", the pass where voice is false is skipped (false != true); with "off", the
          // pass where it is true. An empty option keeps both.
          if (!o.voice.empty() && voice != (o.voice == "on")) continue;
          runs.push_back({&story, &path, lang, voice, &content->english});
        }
      }
    }
  }
  // hardware_concurrency may return 0 when the count is not known, hence the lower bound of 1.
  const unsigned threads =
      o.threads ? o.threads : std::max(1u, std::thread::hardware_concurrency());
  const auto start = std::chrono::steady_clock::now();
  std::vector<WalkResult> results =
      walkAll(o.content, runs, threads, o.seed, [&](size_t done, size_t total) {
        double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Assumes the remaining paths take the average time of those done: 10 of 40 after 20 s
        // gives 20 / 10 * 30 = 60 s. With none done there is no average, and the division is
        // avoided.
        double left =
            done ? spent / static_cast<double>(done) * static_cast<double>(total - done) : 0;
        // Goes to stderr so that stdout holds nothing but the report, which matters with --json.
        // The carriage return redraws the same line, and the trailing spaces cover the end of a
        // longer earlier one.
        std::cerr << fmt::format("\rnuko walk: {}/{} paths, {:.0f} s, about {:.0f} s left   ", done,
                                 total, spent, left)
                  << (done == total ? "\n" : "") << std::flush;
      });
  std::vector<WalkFinding> all;
  bool written = true;
  for (size_t i = 0; i < runs.size(); ++i) {
    // The call stands left of the && on purpose: the other way round, the first failure would keep
    // the remaining timelines from being written. results[i] belongs to runs[i] here and in
    // everything below.
    written =
        writeTimeline(std::filesystem::path(o.out) / fileName(runs[i]), results[i]) && written;
    all.insert(all.end(), results[i].findings.begin(), results[i].findings.end());
  }
  // These findings come from comparing the runs with each other, so they join `all` but no single
  // run's list.
  std::vector<WalkFinding> unreached = unreachedFrames(runs, results);
  all.insert(all.end(), unreached.begin(), unreached.end());
  // deadChoices looks at the whole content, not at the runs, so the --story filter has to be
  // applied again.
  for (WalkFinding& f : deadChoices(*content)) {
    if (o.stories.empty() ||
        std::find(o.stories.begin(), o.stories.end(), f.story) != o.stories.end())
      all.push_back(std::move(f));
  }
  if (!written) std::cerr << fmt::format("nuko walk: cannot write the timelines under {}\n", o.out);
  // Findings that are not errors are reported too but leave the exit status at 0.
  const bool anyError =
      std::any_of(all.begin(), all.end(), [](const WalkFinding& f) { return f.error; });

  if (o.json) {
    nlohmann::ordered_json doc;
    doc["paths"] = nlohmann::ordered_json::array();
    for (size_t i = 0; i < runs.size(); ++i) {
      nlohmann::ordered_json findings = nlohmann::ordered_json::array();
      for (const WalkFinding& f : results[i].findings) findings.push_back(f.toJson());
      doc["paths"].push_back({{"story", runs[i].story->index},
                              {"path", runs[i].path->name},
                              {"language", runs[i].language},
                              {"voice", runs[i].voice ? "on" : "off"},
                              {"frames", results[i].frames},
                              {"seconds", results[i].appSeconds},
                              {"ended", results[i].ended},
                              {"timeline", fileName(runs[i])},
                              {"findings", findings}});
    }
    // This list repeats the findings of each path above and adds those that belong to no single
    // run.
    doc["findings"] = nlohmann::ordered_json::array();
    for (const WalkFinding& f : all) doc["findings"].push_back(f.toJson());
    std::cout << doc.dump(2) << "\n";
  } else {
    std::cout << fmt::format("{:<6} {:<32} {:<4} {:<5} {:>6} {:>8}  {}\n", "story", "path", "lang",
                             "voice", "frames", "seconds", "findings");
    for (size_t i = 0; i < runs.size(); ++i) {
      const WalkResult& r = results[i];
      std::string kinds;
      // A kind found several times in a run is listed that many times.
      for (const WalkFinding& f : r.findings) kinds += (kinds.empty() ? "" : ", ") + f.kind;
      std::cout << fmt::format("{:<6} {:<32} {:<4} {:<5} {:>6} {:>8.1f}  {}\n",
                               runs[i].story->index, runs[i].path->name, runs[i].language,
                               runs[i].voice ? "on" : "off", r.frames, r.appSeconds,
                               kinds.empty() ? "-" : kinds);
    }
    for (const WalkFinding& f : all) {
      std::cout << fmt::format("{}: story {}, path {}, language {}, voice {}, frame {}, {}: {}\n",
                               f.kind, f.story, f.path, f.language, f.voice, f.frame,
                               f.node.empty() ? "-" : f.node, f.detail);
    }
    std::cout << fmt::format("{} paths walked, {} finding(s)\n", runs.size(), all.size());
  }
  return anyError || !written ? 1 : 0;
}

}  // namespace

HostCommand walkCommand() {
  return {
      "walk",
      "Play every path of every story in every language, voice on and off, and report what is "
      "wrong",
      [](CLI::App& cmd) {
        // Outlives this lambda through the returned callable, since the parser fills the fields
        // later.
        auto o = std::make_shared<WalkOptions>();
        cmd.add_option("content", o->content, "Content folder (default: content)")
            ->check(CLI::ExistingDirectory);
        cmd.add_option("--out", o->out, "Folder for the timelines of the paths (default: walk)");
        cmd.add_option("--story", o->stories, "Build index of a story to walk (repeatable)");
        cmd.add_option("--language", o->languages, "Language code to walk, e.g. fr (repeatable)");
        // The check leaves walk() three values to deal with: "on", "off", and the empty default
        // when the option is not given.
        cmd.add_option("--voice", o->voice, "Walk with the narrator's voice on or off only")
            ->check(CLI::IsMember({"on", "off"}));
        cmd.add_option("--threads", o->threads, "Paths played at once (default: one per core)");
        cmd.add_option("--seed", o->seed, "Random seed");
        cmd.add_flag("--json", o->json, "Print the summary as JSON");
        return [o] { return walk(*o); };
      }};
}

}  // namespace nuko
