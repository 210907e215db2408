// The check of `nuko check` that the clip indexes of the content build
// ("clips.json" beside the clips) still tell the truth about their files: a
// clip the app takes from an index is not opened until it is played. A clip
// unchanged since the build measured it, in an index sealed as the build
// wrote it, is not read again.

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "host/checks/ContentCheck.h"
#include "host/checks/ContentListing.h"
#include "host/checks/FileRecord.h"
#include "platform/core/WorkThreads.h"
#include "platform/io/Sha256.h"
#include "platform/media/AudioClip.h"
#include "platform/media/ClipIndex.h"
#include "platform/media/SoundFile.h"
#include "platform/scene/ResourceStore.h"

namespace nuko {
namespace {

// SHA-256 of a file's bytes (the content build records the same of every
// clip it made); empty when the file cannot be read.
std::string fileSha256(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string data((std::istreambuf_iterator<char>(in)), {});
  return sha256Hex(data);
}

// Whether the clip is not the file the content build hashed. Only a clip
// whose size or time is not the recorded one is read and hashed.
bool replacedSinceBuilt(const std::filesystem::path& path, const FileStat& now,
                        const ClipIndex::Entry& entry, int64_t indexModifiedNs) {
  if (entry.sha256.empty()) return false;
  if (unchangedSinceRecorded(now, entry.bytes, entry.modifiedNs, indexModifiedNs)) return false;
  return fileSha256(path) != entry.sha256;
}

// What is wrong with a clip its index lists, found at `path`; nothing when
// the index tells the truth. Reads through the store's confined reads only:
// safe on many threads at once.
std::optional<std::string> clipProblem(const ResourceStore& store, const std::string& name,
                                       const std::filesystem::path& path, const FileStat& now,
                                       const ClipIndex::Entry& entry, int64_t indexModified) {
  if (!now.regular) return "no file " + path.string();
  // Whatever its length: another clip put in its place is heard in the
  // wrong voice or language.
  const std::string replaced =
      "the file is not the clip the content build made for it (run "
      "tools/build-content.py: it makes it again)";
  std::string error;
  std::filesystem::path extension = std::filesystem::path(name).extension();
  if (extension == ".wav" || extension == ".WAV") {
    // What the window decodes is the header, not the index: they must agree.
    const uintmax_t size = now.bytes;
    auto header = readWavHeaderOf(store, name, size, error);
    if (!header) return "cannot read " + error;
    if (replacedSinceBuilt(path, now, entry, indexModified)) return replaced;
    if (header->frames != entry.frames || header->sampleRate != entry.sampleRate ||
        header->channels != entry.channels || size != entry.bytes) {
      return fmt::format(
          "the index says {} frames at {} Hz, {} channel(s), {} bytes; the file's header says "
          "{} frames at {} Hz, {} channel(s) in {} bytes (rebuild the content)",
          entry.frames, entry.sampleRate, entry.channels, entry.bytes, header->frames,
          header->sampleRate, header->channels, size);
    }
    return std::nullopt;
  }
  auto facts = AudioClip::measureFile(path, error);
  if (!facts) return error;
  if (replacedSinceBuilt(path, now, entry, indexModified)) return replaced;
  if (facts->frames != entry.frames || facts->sampleRate != entry.sampleRate ||
      facts->channels != entry.channels || facts->bytes != entry.bytes) {
    return fmt::format(
        "the index says {} frames at {} Hz, {} channel(s), {} bytes; the file has {} frames at "
        "{} Hz, {} channel(s), {} bytes (rebuild the content)",
        entry.frames, entry.sampleRate, entry.channels, entry.bytes, facts->frames,
        facts->sampleRate, facts->channels, facts->bytes);
  }
  return std::nullopt;
}

// A header read costs a few system calls: fewer than this many clips are
// read on one thread.
constexpr size_t kClipsPerThread = 32;

void checkClipIndexes(ResourceStore& store, CheckReport& report) {
  std::error_code ec;
  const std::string_view kIndex = ClipIndex::kFileName;
  for (const ListedEntry& listed : listContent(store.root(), ec)) {
    const std::string& indexName = listed.name;
    const size_t at = indexName.size() - std::min(indexName.size(), kIndex.size());
    if (!indexName.ends_with(kIndex) || (at > 0 && indexName[at - 1] != '/')) continue;
    // A link counts where it leads to a regular file, as the app would read it.
    if (listed.kind != ListedEntry::Kind::Regular &&
        !(listed.kind == ListedEntry::Kind::Link &&
          std::filesystem::is_regular_file(store.root() / indexName, ec))) {
      continue;
    }
    std::string folder = indexName.substr(0, at == 0 ? 0 : at - 1);
    std::string error;
    // Read once: for its entries and for its seal.
    const std::optional<std::string> text = store.readText(indexName, error);
    auto index = text ? ClipIndex::parse(*text, indexName, error) : nullptr;
    if (!index) {
      report.error(indexName, error);
      continue;
    }
    const bool sealed = sealIntact(*text, ClipIndex::kSealKey);
    const ResourceStore::FoundFile* indexFile = store.find(indexName);
    const int64_t indexModified =
        indexFile ? indexFile->modifiedNs : statFile(store.root() / indexName).modifiedNs;
    for (const auto& [file, why] : index->refused()) {
      report.error(fmt::format("{}: /{}", indexName, file), "the entry is left out: " + why);
    }
    struct Clip {
      std::string name;
      const ClipIndex::Entry* entry;
      std::optional<std::filesystem::path> path;
      FileStat now;  // as the lookup found it
      std::optional<std::string> problem;
    };
    std::vector<Clip> clips;
    for (const auto& [file, entry] : index->entries()) {
      Clip& clip = clips.emplace_back(Clip{folder.empty() ? file : folder + "/" + file, &entry});
      // Resolved as the app resolves it: a link out of the folder is refused,
      // never opened. (The store's cache of names is for one thread.)
      clip.path = store.resolve(clip.name, error);
      if (!clip.path) {
        clip.problem = error;
      } else if (const ResourceStore::FoundFile* found = store.find(clip.name)) {
        clip.now = {found->regular, found->bytes, found->modifiedNs};
      } else {
        clip.now = statFile(*clip.path);
      }
    }
    // A clip the build measured, unchanged since, in an index as the build
    // wrote it: what the index says is what its header said. Each other
    // clip's header is read (and its file hashed where it may have been
    // replaced) on a few threads, the findings in the index's order.
    std::vector<Clip*> toRead;
    for (Clip& clip : clips) {
      if (!clip.path) continue;
      if (sealed && unchangedSinceRecorded(clip.now, clip.entry->bytes, clip.entry->modifiedNs,
                                           indexModified)) {
        continue;
      }
      toRead.push_back(&clip);
    }
    forEachOnThreads(
        toRead.size(), defaultWorkThreads(),
        [&](size_t i) {
          Clip& clip = *toRead[i];
          clip.problem =
              clipProblem(store, clip.name, *clip.path, clip.now, *clip.entry, indexModified);
        },
        kClipsPerThread);
    for (const Clip& clip : clips) {
      if (!clip.problem) continue;
      const std::string file = folder.empty() ? clip.name : clip.name.substr(folder.size() + 1);
      report.error(fmt::format("{}: /{}", indexName, file), *clip.problem);
    }
  }
}

}  // namespace

ContentCheck clipIndexCheck() {
  ContentCheck check{"clip indexes"};
  check.runOnFolder = checkClipIndexes;
  return check;
}

}  // namespace nuko
