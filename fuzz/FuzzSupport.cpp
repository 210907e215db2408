/*
 * Turns broken promises into exceptions and puts input bytes on disk for readers that open files.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <fstream>
#include <map>

namespace nuko::fuzz {

namespace {

struct ScratchRoot {
  std::filesystem::path path;
  ScratchRoot() {
    // mkdtemp overwrites the X's in place, so the pattern must be writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "nuko-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path = pattern;
  }
  ~ScratchRoot() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

void expect(bool ok, const std::string& what) {
  if (!ok) throw FuzzFailure(what);
}

std::filesystem::path sourceDir() {
  return NUKO_SOURCE_DIR;
}

std::filesystem::path freshScratchFolder(const std::string& name) {
  // One root for all names, made on first use; an aborted run skips its destructor and leaves it
  // behind.
  static ScratchRoot root;
  std::filesystem::path p = root.path / name;
  std::error_code ec;
  std::filesystem::remove_all(p, ec);
  std::filesystem::create_directories(p);
  return p;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  expect(static_cast<bool>(out), "cannot write " + path.string());
}

}  // namespace nuko::fuzz
