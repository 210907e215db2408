#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace nuko::test {

// A throw-away content (or data) folder for one test.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("nuko-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& text) const {
    auto p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void writeJson(const std::string& name, const nlohmann::json& j) const { write(name, j.dump(2)); }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

// A content folder that shows the demo content, less the files and folders
// named in `without` (content-relative). Files are hard links (copies where
// the file system has none): the resource store refuses symbolic links that
// lead out of the content folder.
inline void mirrorContent(const std::filesystem::path& from, const std::filesystem::path& to,
                          const std::vector<std::filesystem::path>& without,
                          const std::filesystem::path& rel = {}) {
  namespace fs = std::filesystem;
  fs::create_directories(to / rel);
  for (const auto& entry : fs::directory_iterator(from / rel)) {
    fs::path item = rel / entry.path().filename();
    bool dropped = false;
    for (const fs::path& w : without) dropped |= w == item;
    if (dropped) continue;
    if (entry.is_directory()) {
      mirrorContent(from, to, without, item);
      continue;
    }
    std::error_code ec;
    fs::create_hard_link(entry.path(), to / item, ec);
    if (ec) fs::copy_file(entry.path(), to / item);
  }
}

// The nuko executable run with `args` (after `prefix`, an environment or a
// wrapper such as "timeout 120"): its exit status (-1 for a signal) and what
// it printed on both streams.
struct NukoRun {
  int exitCode = -1;
  std::string output;
};

inline NukoRun runNukoSaying(const std::string& args, const std::string& prefix = "") {
  TempDir out;
  const std::string file = (out.path() / "out.txt").string();
  const std::string cmd =
      prefix + " " + std::string(NUKO_BINARY) + " " + args + " >" + file + " 2>&1";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.read("out.txt")};
}

}  // namespace nuko::test
