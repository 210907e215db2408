// The check of `nuko check` that the clip indexes of the content build
// ("clips.json" beside the clips) still tell the truth about their files: a
// clip the app takes from an index is not opened until it is played.

#include <fmt/format.h>

#include <filesystem>

#include "host/checks/ContentCheck.h"
#include "platform/media/AudioClip.h"
#include "platform/media/ClipIndex.h"
#include "platform/media/SoundFile.h"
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
    for (const auto& [file, why] : index->refused()) {
      report.error(fmt::format("{}: /{}", indexName, file), "the entry is left out: " + why);
    }
    for (const auto& [file, entry] : index->entries()) {
      std::string where = fmt::format("{}: /{}", indexName, file);
      std::string name = folder.empty() ? file : folder + "/" + file;
      // Resolved as the app resolves it: a link out of the folder is refused,
      // never opened.
      auto path = store.resolve(name, error);
      if (!path) {
        report.error(where, error);
        continue;
      }
      if (!std::filesystem::is_regular_file(*path, ec)) {
        report.error(where, "no file " + path->string());
        continue;
      }
      std::filesystem::path extension = std::filesystem::path(file).extension();
      if (extension == ".wav" || extension == ".WAV") {
        // What the window decodes is the header, not the index: they must agree.
        auto head = store.readBytes(name, error, 65536);
        uintmax_t size = std::filesystem::file_size(*path, ec);
        auto header = head ? readWavHeader(*head, ec ? 0 : size, name, error) : std::nullopt;
        if (!header) {
          report.error(where, "cannot read " + error);
          continue;
        }
        if (header->frames != entry.frames || header->sampleRate != entry.sampleRate ||
            header->channels != entry.channels || size != entry.bytes) {
          report.error(where,
                       fmt::format("the index says {} frames at {} Hz, {} channel(s), {} bytes; "
                                   "the file's header says {} frames at {} Hz, {} channel(s) in "
                                   "{} bytes (rebuild the content)",
                                   entry.frames, entry.sampleRate, entry.channels, entry.bytes,
                                   header->frames, header->sampleRate, header->channels, size));
        }
        continue;
      }
      auto facts = AudioClip::measureFile(*path, error);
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
