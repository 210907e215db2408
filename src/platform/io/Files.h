#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nuko::files {

bool exists(const std::filesystem::path& path);
// The whole file as bytes, or nothing with `error` set.
std::optional<std::string> read(const std::filesystem::path& path, std::string& error);
// Writes the whole file. A file that already exists is replaced atomically:
// the bytes go to a temporary file in the same folder, which is flushed to
// disk and then renamed over the old one. On any failure the old file is left
// whole, the temporary file is removed and `error` says what went wrong.
// Temporary files of the same target left by a write that was killed are
// removed first, and the folder is flushed after the rename.
bool write(const std::filesystem::path& path, std::string_view bytes, std::string& error);
// Renames whatever is at `path` (a file, a folder, a link) to a free name
// beside it ("SaveGame.dat.unread", then "SaveGame.dat.unread-2", ...), so
// that a file that could not be read is never written over. The new path, or
// nothing with `error` set.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path,
                                               std::string& error);
// Deletes the file; deleting a file that does not exist is not an error.
bool remove(const std::filesystem::path& path, std::string& error);

// Test hook: makes the next writes fail after this many bytes have reached
// the temporary file, as a full disk would. Nothing clears it but the next
// call (or a fresh runtime).
void failWritesAfterBytesForTesting(std::optional<size_t> bytes);

}  // namespace nuko::files
