#pragma once

// Every entry beneath a content folder, listed once by the checks that go
// through all of its files: its name and the kind of file the folder's
// listing says it is, so that a plain file costs no call of its own. Links
// are listed as links, never followed down.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace nuko {

struct ListedEntry {
  enum class Kind { Regular, Folder, Link, Other };
  std::string name;  // relative to the folder, '/' between parts ("voice/en/s2_f0.wav")
  Kind kind = Kind::Other;
};

// The entries beneath `root`, each folder's entries right after it, in the
// order the file system lists them (as std::filesystem's recursive listing
// goes). `error` is set, and the listing stops, where a folder cannot be
// read.
std::vector<ListedEntry> listContent(const std::filesystem::path& root, std::error_code& error);

// Whether a listed name is hidden (one of its parts starts with '.'): an
// editor's or the file system's, never content.
bool hiddenName(const std::string& name);

}  // namespace nuko
