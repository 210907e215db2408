// Hostile files in a copy of the demo content, as a new user would make
// them: each gives its one clear error, nothing outside the content folder
// is opened, and the command ends on its own instead of crashing or hanging.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "support/PngBytes.h"
#include "support/TestContent.h"

namespace nuko::test::hostile {
namespace {

namespace fs = std::filesystem;

// A copy of the demo content (hard links: cheap) and, beside it, a folder
// of bait files the content must never reach.
struct HostileContent {
  TempDir root;
  fs::path content = root.path() / "content";
  fs::path bait = root.path() / "bait";
  fs::path data = root.path() / "data";

  HostileContent() {
    mirrorContent(NUKO_CONTENT_DIR, content, {});
    fs::create_directories(bait);
    fs::create_directories(data);
    fs::copy_file(content / "pictures/nuko_awake.png", bait / "elsewhere.png");
    fs::copy_file(content / "voice/en/s2_f0.wav", bait / "elsewhere.wav");
  }
  // Replaces a file of the copy (never writes through its link to the demo).
  void put(const std::string& name, const std::string& bytes) const {
    fs::remove(content / name);
    root.write("content/" + name, bytes);
  }
  std::string read(const std::string& name) const { return root.read("content/" + name); }
  void link(const std::string& name, const fs::path& to) const {
    fs::remove(content / name);
    fs::create_symlink(to, content / name);
  }
};

// A PNG of `w` by `h` grey pixels whose picture data is `rows` rows of
// zeros: fewer rows than the size says make a truncated picture.
std::string png(uint32_t w, uint32_t h, uint32_t rows) {
  return pngFile(w, h, 0, std::string(static_cast<size_t>(rows) * (w + 1), '\0'));
}

// The WAV with its header's sample rate (or its data chunk's size) changed
// in place: the file keeps its size, so the clip index still lists it.
std::string withWavField(std::string wav, const char* chunkId, size_t offset, uint32_t value) {
  size_t at = wav.find(chunkId);
  for (int i = 0; i < 4; ++i) wav[at + offset + i] = static_cast<char>(value >> (8 * i));
  return wav;
}

struct Outcome {
  int status = -1;  // exit status; -1 for a signal, 124 for a hang
  std::string said;
};

Outcome runNuko(const std::string& args) {
  TempDir out;
  std::string file = (out.path() / "said.txt").string();
  std::string cmd = "timeout 120 " + std::string(NUKO_BINARY) + " " + args + " >" + file + " 2>&1";
  int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.read("said.txt")};
}

// Opens of anything in a folder, seen by the kernel whoever opens it.
class OpenWatch {
 public:
  explicit OpenWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~OpenWatch() { close(fd_); }
  // The files opened. The folder's own listing is left out: any program
  // walking the temporary folder would list it.
  std::vector<std::string> opened() const {
    std::vector<std::string> names;
    alignas(inotify_event) char buf[4096];
    ssize_t n = read(fd_, buf, sizeof buf);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len) names.push_back(e->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
    return names;
  }

 private:
  int fd_;
};

// The lines of `text` starting with `start` that say neither `expected` nor
// that they follow from an error said elsewhere.
std::vector<std::string> otherLines(const std::string& text, const std::string& start,
                                    const std::string& expected) {
  std::vector<std::string> out;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.starts_with(start) && line.find(expected) == std::string::npos &&
        line.find("(see its error)") == std::string::npos) {
      out.push_back(line);
    }
    at = end + 1;
  }
  return out;
}

struct HostileCase {
  const char* what;
  std::function<void(const HostileContent&)> make;
  const char* command;  // "check" or "run"
  const char* error;    // what the one error says
};

TEST(HostileContentTest, EachHostileFileGivesItsOneErrorAndNothingOutsideIsOpened) {
  const std::string nuko = "voice/en/s2_f0.wav";
  const HostileCase cases[] = {
      {"a narration whose header says 1 Hz",
       [&](const HostileContent& c) { c.put(nuko, withWavField(c.read(nuko), "fmt ", 12, 1)); },
       "check", "its sample rate of 1 Hz is outside the 1000 to 384000 Hz"},
      {"a WAV whose data chunk says more than the file holds",
       [&](const HostileContent& c) {
         c.put(nuko, withWavField(c.read(nuko), "data", 4, 0x7fffffff));
       },
       "check", "its data chunk says 2147483647 bytes"},
      {"a sized sprite's picture by absolute path",
       [](const HostileContent& c) {
         c.put("sprites/nuko_awake.json", R"({"size": [256, 256], "picture": ")" +
                                              (c.bait / "elsewhere.png").string() + "\"}");
       },
       "check", "content names are relative to the content folder"},
      {"a sized sprite's picture up and out",
       [](const HostileContent& c) {
         c.put("sprites/nuko_awake.json",
               R"({"size": [256, 256], "picture": "../bait/elsewhere.png"})");
       },
       "check", "content names may not leave the content folder"},
      {"a picture that links out of the folder",
       [](const HostileContent& c) { c.link("pictures/nuko_awake.png", c.bait / "elsewhere.png"); },
       "check", "outside the content folder"},
      {"a narration that links out of the folder",
       [&](const HostileContent& c) { c.link(nuko, c.bait / "elsewhere.wav"); }, "check",
       "outside the content folder"},
      {"a zero-length picture", [](const HostileContent& c) { c.put("pictures/bg_day.png", ""); },
       "check", "pictures/bg_day.png: not a PNG picture"},
      {"a truncated picture",
       [](const HostileContent& c) { c.put("pictures/bg_day.png", png(64, 64, 10)); }, "check",
       "truncated"},
      {"a decompression bomb",
       [](const HostileContent& c) { c.put("pictures/bg_day.png", png(30000, 30000, 1)); }, "check",
       "is more than the 16777216 pixels a picture may have"},
      {"a manifest key given twice",
       [](const HostileContent& c) {
         std::string m = c.read("manifest.json");
         m.replace(m.find("\"1\": \"scenes/main.json\""), 23,
                   "\"1\": \"scenes/main.json\", \"1\": \"scenes/loading.json\"");
         c.put("manifest.json", m);
       },
       "check", "the key \"1\" is given twice"},
      {"a clip index rate of 2^32+1 Hz",
       [&](const HostileContent& c) {
         std::string i = c.read("voice/clips.json");
         size_t at = i.find("\"sampleRate\": 22050", i.find("\"en/s2_f0.wav\""));
         i.replace(at, 19, "\"sampleRate\": 4294967297");
         c.put("voice/clips.json", i);
       },
       "check", "the entry is left out: its sample rate of 4294967297 Hz"},
      {"a clip index of 2^64-1 frames",
       [&](const HostileContent& c) {
         std::string i = c.read("voice/clips.json");
         size_t at = i.find("\"frames\": ", i.find("\"en/s2_f0.wav\""));
         i.replace(at, i.find(',', at) - at, "\"frames\": 18446744073709551615");
         c.put("voice/clips.json", i);
       },
       "check", "the entry is left out: 9223372036854775807 frames"},
      {"a pipe in place of a scene file",
       [](const HostileContent& c) {
         fs::remove(c.content / "scenes/story4.json");
         mkfifo((c.content / "scenes/story4.json").c_str(), 0644);
       },
       "check", "scenes/story4.json: not a regular file"},
      {"a pipe in place of the main screen's scene",
       [](const HostileContent& c) {
         fs::remove(c.content / "scenes/main.json");
         mkfifo((c.content / "scenes/main.json").c_str(), 0644);
       },
       "run", "Scene load failed, keeping the current scene: scenes/main.json: not a regular file"},
      {"a scene with an empty file name",
       [](const HostileContent& c) {
         std::string m = c.read("manifest.json");
         m.replace(m.find("\"scenes/main.json\""), 18, "\"\"");
         c.put("manifest.json", m);
       },
       "run", "manifest.json: /scenes/1: the scene file name is empty"},
      {"a NUL inside a picture's name",
       [](const HostileContent& c) {
         c.put("sprites/nuko_awake.json",
               R"({"size": [256, 256], "picture": "pictures/nuko_awake.png\u0000.txt"})");
       },
       "check", "a content name holds no NUL character"},
  };
  for (const HostileCase& hc : cases) {
    SCOPED_TRACE(hc.what);
    HostileContent c;
    hc.make(c);
    OpenWatch watch(c.bait);
    std::string args = std::string(hc.command) == "check"
                           ? "check " + c.content.string()
                           : "run --seconds 20 --language English --content " + c.content.string() +
                                 " --data-dir " + c.data.string();
    Outcome o = runNuko(args);
    EXPECT_NE(o.status, 124) << "hung";
    EXPECT_NE(o.status, -1) << "crashed";
    EXPECT_NE(o.said.find(hc.error), std::string::npos) << o.said;
    if (std::string(hc.command) == "check") {
      // Each place that uses the file may say so, but every error is this
      // one (or follows from it).
      EXPECT_EQ(o.status, 1);
      EXPECT_EQ(otherLines(o.said, "error: ", hc.error), std::vector<std::string>{}) << o.said;
    } else {
      // The app went on to the end of its run, with the one error logged.
      EXPECT_EQ(o.status, 0) << o.said;
      EXPECT_EQ(otherLines(o.said, "error", hc.error), std::vector<std::string>{}) << o.said;
    }
    EXPECT_EQ(watch.opened(), std::vector<std::string>{}) << "opened outside the content folder";
  }
}

}  // namespace
}  // namespace nuko::test::hostile
