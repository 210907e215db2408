// The check of `nuko check` that every file of the content folder is one the
// app can read as it will read it: a regular file (a pipe or a device would
// hang or feed a reader forever), inside the folder (links included), each
// picture decoding within the bounds of a picture, each WAV's header agreeing
// with its data.

#include <fmt/format.h>

#include <filesystem>

#include "host/checks/ContentCheck.h"
#include "platform/io/PictureFile.h"
#include "platform/media/SoundFile.h"
#include "platform/scene/Runtime.h"

namespace nuko {
namespace {

// Enough of a WAV file for its chunks up to the data's header.
constexpr size_t kWavHeadBytes = 65536;

void checkOneFile(const ResourceStore& store, const std::string& name, CheckReport& report) {
  std::string error;
  auto path = store.resolve(name, error);
  if (!path) {
    report.error(name, error);
    return;
  }
  std::error_code ec;
  auto status = std::filesystem::status(*path, ec);
  if (std::filesystem::is_directory(status)) return;
  if (!std::filesystem::is_regular_file(status)) {
    report.error(name, ec ? "cannot be read: " + ec.message() : "not a regular file");
    return;
  }
  std::string extension = std::filesystem::path(name).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".png") {
    auto bytes = store.readBytes(name, error);
    if (!bytes || !verifyPng(*bytes, name, error)) report.error(name, error);
  } else if (extension == ".wav") {
    auto head = store.readBytes(name, error, kWavHeadBytes);
    uintmax_t size = std::filesystem::file_size(*path, ec);
    if (!head || !readWavHeader(*head, ec ? head->size() : size, name, error)) {
      report.error(name, error);
    }
  }
}

void checkContentFiles(Runtime& runtime, const std::vector<CheckedScene>&, CheckReport& report) {
  const ResourceStore& store = runtime.resources();
  std::error_code ec;
  // Links are not followed down: each is resolved as the app would resolve it.
  std::filesystem::recursive_directory_iterator it(store.root(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().lexically_relative(store.root()).generic_string();
    // Hidden files (an editor's, the file system's) are never content.
    if (name.empty() || it->path().filename().string().starts_with(".")) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    checkOneFile(store, name, report);
  }
  if (ec) report.error(store.root().string(), "cannot be listed: " + ec.message());
}

}  // namespace

ContentCheck contentFilesCheck() {
  return {"content files", checkContentFiles};
}

}  // namespace nuko
