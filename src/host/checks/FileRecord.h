#pragma once

// How the checks tell a file the content build recorded from one changed
// since, without reading it: by its size and modification time, as git tells
// a changed file from its index.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace nuko {

// What one stat of a file tells the checks.
struct FileStat {
  bool regular = false;
  uintmax_t bytes = 0;
  int64_t modifiedNs = -1;  // nanoseconds since 1970; -1 when it cannot be read
};

FileStat statFile(const std::filesystem::path& path);

// Whether the file is the one the build recorded at `recordedBytes` and
// `recordedNs` in a record file last written at `recordModifiedNs`: it has
// that size and time, and its time is older than the record's (a file written
// in the same tick of the file system's clock as the record may have changed
// after it was recorded). A record without a time (0) never vouches.
bool unchangedSinceRecorded(const FileStat& now, uintmax_t recordedBytes, int64_t recordedNs,
                            int64_t recordModifiedNs);

// Whether a record file is as the build wrote it: its text holds the member
// `"<sealKey>": "<64 hex digits>"` once, the SHA-256 of the text with those
// digits written as zeros. A record edited since (by hand, by another tool)
// no longer matches its seal and vouches for nothing: the checks read its
// files again.
bool sealIntact(std::string_view text, std::string_view sealKey);

}  // namespace nuko
