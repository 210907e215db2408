// The check of `nuko check` that every file of the content folder is one the
// app can read as it will read it: a regular file (a pipe or a device would
// hang or feed a reader forever), inside the folder (links included), each
// picture decoding within the bounds of a picture, each WAV's header agreeing
// with its data. A picture the content build verified (its picture index)
// and unchanged since is not decoded again. A clip a clip index lists is
// left to the clip index check.

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "host/checks/ContentCheck.h"
#include "host/checks/ContentListing.h"
#include "host/checks/FileRecord.h"
#include "host/checks/PictureIndex.h"
#include "platform/core/WorkThreads.h"
#include "platform/io/PictureFile.h"
#include "platform/io/Sha256.h"
#include "platform/media/ClipIndex.h"
#include "platform/media/SoundFile.h"
#include "platform/scene/ResourceStore.h"

namespace nuko {
namespace {

// What a file of the folder is read as, once it is known to be a regular
// file inside.
enum class Reading { None, Picture, Sound };

struct FileToCheck {
  std::string name;
  Reading reading = Reading::None;
  uintmax_t bytes = 0;
  int64_t modifiedNs = -1;     // as the lookup found it; -1 when not known
  std::filesystem::path path;  // where it was found
  // A picture: what the content build verified of it, and when its index
  // was written; null when no index lists it.
  const PictureIndex::Entry* recorded = nullptr;
  int64_t recordModifiedNs = 0;
  std::string error;  // what is wrong with it; empty while nothing is
};

// What a file is read as, by its extension in any case.
Reading readingOf(const std::string& name) {
  const size_t dot = name.find_last_of("./");
  if (dot == std::string::npos || name[dot] != '.' || name.size() - dot != 4) return Reading::None;
  std::string extension = name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png"   ? Reading::Picture
         : extension == ".wav" ? Reading::Sound
                               : Reading::None;
}

// Resolves the file as the app would and tells what it must be read as.
// Touches the store's cache of found names: run on one thread only.
void lookAt(const ResourceStore& store, ListedEntry::Kind kind, FileToCheck& file) {
  const Reading reading = readingOf(file.name);
  // A plain file the listing found beneath the folder, through no link, is
  // inside it and regular: one that is not read needs nothing more.
  if (kind == ListedEntry::Kind::Regular && reading == Reading::None) return;
  if (kind == ListedEntry::Kind::Folder) return;
  // A regular file the kernel's lookup found beneath the folder: its kind
  // and size are known already.
  if (const ResourceStore::FoundFile* found = store.find(file.name); found && found->regular) {
    file.reading = reading;
    file.bytes = found->bytes;
    file.modifiedNs = found->modifiedNs;
    file.path = store.root() / file.name;
    return;
  }
  auto path = store.resolve(file.name, file.error);
  if (!path) return;
  file.path = *path;
  std::error_code ec;
  auto status = std::filesystem::status(*path, ec);
  if (std::filesystem::is_directory(status)) return;
  if (!std::filesystem::is_regular_file(status)) {
    file.error = ec ? "cannot be read: " + ec.message() : "not a regular file";
    return;
  }
  if (reading != Reading::None) {
    const FileStat now = statFile(*path);
    if (!now.regular) {
      file.error = "cannot be read: not a regular file";
      return;
    }
    file.bytes = now.bytes;
    file.modifiedNs = now.modifiedNs;
  }
  file.reading = reading;
}

// Reads the file as the app will: the store's confined reads hold no state
// of their own once the folder is open, so files are read on many threads.
void read(const ResourceStore& store, FileToCheck& file) {
  std::string error;
  if (file.reading == Reading::Picture) {
    const PictureIndex::Entry* recorded = file.recorded;
    if (recorded && unchangedSinceRecorded({true, file.bytes, file.modifiedNs}, recorded->bytes,
                                           recorded->modifiedNs, file.recordModifiedNs)) {
      // The file the build verified, if its header still says its size.
      auto head = store.readBytes(file.name, error, kPngHeadBytes);
      if (!head) {
        file.error = error;
        return;
      }
      auto size = readPngSize(*head, file.name, error);
      if (size && size->width == recorded->width && size->height == recorded->height) return;
    }
    auto bytes = store.readBytes(file.name, error);
    if (!bytes) {
      file.error = error;
      return;
    }
    // Touched or copied since, but the bytes verified: hashing costs a
    // fraction of decoding.
    if (recorded && bytes->size() == recorded->bytes && sha256Hex(*bytes) == recorded->sha256) {
      return;
    }
    if (!verifyPng(*bytes, file.name, error)) file.error = error;
  } else if (file.reading == Reading::Sound) {
    if (!readWavHeaderOf(store, file.name, file.bytes, error)) file.error = error;
  }
}

// Most files read cost a few system calls (a picture's header): fewer than
// this many are read on one thread.
constexpr size_t kFilesPerThread = 16;

void checkContentFiles(ResourceStore& store, CheckReport& report) {
  // A clip the index of its top folder lists is the clip index check's: it
  // reads the clip as an entry of its index (a fault is found once, and told
  // there).
  std::map<std::string, std::shared_ptr<const ClipIndex>> clipIndexes;
  auto indexed = [&](const std::string& name) {
    const size_t slash = name.find('/');
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
    auto [at, first] = clipIndexes.try_emplace(folder);
    if (first) {
      const std::string indexName =
          folder.empty() ? ClipIndex::kFileName : folder + "/" + ClipIndex::kFileName;
      if (const ResourceStore::FoundFile* found = store.find(indexName); found && found->regular) {
        std::string error;
        at->second = store.load<ClipIndex>(folder, error);
      }
    }
    return at->second && at->second->find(name.substr(folder.empty() ? 0 : slash + 1));
  };
  std::vector<FileToCheck> files;
  std::error_code listing;
  // Links are not followed down: each is resolved as the app would resolve it.
  for (ListedEntry& entry : listContent(store.root(), listing)) {
    // Hidden files (an editor's, the file system's) are never content.
    if (hiddenName(entry.name)) continue;
    if (entry.kind == ListedEntry::Kind::Regular && readingOf(entry.name) == Reading::Sound &&
        indexed(entry.name)) {
      continue;
    }
    files.push_back({std::move(entry.name)});
    lookAt(store, entry.kind, files.back());
  }
  // The picture index of each top folder that holds pictures, read once.
  struct Record {
    std::optional<PictureIndex> index;
    int64_t modifiedNs = 0;
  };
  std::map<std::string, Record> records;
  std::map<std::string, std::string> indexErrors;  // by the index's name
  for (FileToCheck& file : files) {
    if (file.reading != Reading::Picture) continue;
    const size_t slash = file.name.find('/');
    const std::string folder = slash == std::string::npos ? "" : file.name.substr(0, slash);
    auto [at, first] = records.try_emplace(folder);
    Record& record = at->second;
    if (first) {
      const std::string indexName =
          folder.empty() ? PictureIndex::kFileName : folder + "/" + PictureIndex::kFileName;
      const ResourceStore::FoundFile* found = store.find(indexName);
      if (found && found->regular) {
        std::string error;
        auto doc = store.readJson(indexName, error);
        if (doc) record.index = PictureIndex::parse(*doc, indexName, error);
        if (!record.index) indexErrors.emplace(indexName, error);
        record.modifiedNs = found->modifiedNs;
      }
    }
    if (record.index) {
      file.recorded = record.index->find(file.name.substr(folder.empty() ? 0 : slash + 1));
      file.recordModifiedNs = record.modifiedNs;
    }
  }
  // Decoding every picture is most of the check's time: spread over a few
  // threads, the findings kept in the order of the listing.
  std::vector<FileToCheck*> toRead;
  for (FileToCheck& file : files) {
    if (file.reading != Reading::None) toRead.push_back(&file);
  }
  forEachOnThreads(
      toRead.size(), defaultWorkThreads(), [&](size_t i) { read(store, *toRead[i]); },
      kFilesPerThread);
  for (FileToCheck& file : files) {
    if (auto it = indexErrors.find(file.name); it != indexErrors.end() && file.error.empty()) {
      file.error = it->second;
    }
    if (!file.error.empty()) report.error(file.name, file.error);
  }
  if (listing) report.error(store.root().string(), "cannot be listed: " + listing.message());
}

}  // namespace

ContentCheck contentFilesCheck() {
  ContentCheck check{"content files"};
  check.runOnFolder = checkContentFiles;
  return check;
}

}  // namespace nuko
