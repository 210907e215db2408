// The check of `nuko check` that the clip indexes of the content build
// ("clips.json" beside the clips) still tell the truth about their files: a
// clip the app takes from an index is not opened until it is played.

#include <fmt/format.h>

#include <filesystem>

#include "host/checks/ContentCheck.h"
#include "platform/media/AudioClip.h"
#include "platform/media/ClipIndex.h"
#include "platform/scene/Runtime.h"

namespace nuko {
namespace {

void checkClipIndexes(Runtime& runtime, const std::vector<CheckedScene>&, CheckReport& report) {
  ResourceStore& store = runtime.resources();
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(store.root(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().filename() != ClipIndex::kFileName) continue;
    std::string folder = it->path().parent_path().lexically_relative(store.root()).generic_string();
    if (folder == ".") folder.clear();
    std::string indexName =
        folder.empty() ? ClipIndex::kFileName : folder + "/" + ClipIndex::kFileName;
    std::string error;
    auto index = store.load<ClipIndex>(folder, error);
    if (!index) {
      report.error(indexName, error);
      continue;
    }
    for (const auto& [file, entry] : index->entries()) {
      std::string where = fmt::format("{}: /{}", indexName, file);
      std::filesystem::path path = it->path().parent_path() / file;
      if (!std::filesystem::is_regular_file(path, ec)) {
        report.error(where, "no file " + path.string());
        continue;
      }
      auto facts = AudioClip::measureFile(path, error);
      if (!facts) {
        report.error(where, error);
      } else if (facts->frames != entry.frames || facts->sampleRate != entry.sampleRate ||
                 facts->channels != entry.channels || facts->bytes != entry.bytes) {
        report.error(where,
                     fmt::format("the index says {} frames at {} Hz, {} channel(s), {} "
                                 "bytes; the file has {} frames at {} Hz, {} channel(s), "
                                 "{} bytes (rebuild the content)",
                                 entry.frames, entry.sampleRate, entry.channels, entry.bytes,
                                 facts->frames, facts->sampleRate, facts->channels, facts->bytes));
      }
    }
  }
}

}  // namespace

ContentCheck clipIndexCheck() {
  return {"clip indexes", checkClipIndexes};
}

}  // namespace nuko
