#pragma once

#include <filesystem>
#include <string>

namespace nuko {

// Reads and writes the shared settings record (SGamePackageSave) in the
// settings file of the persistent data folder: the record's compact JSON,
// UTF-8, then Base64, with no line ending.
class SSaveLoad {
 public:
  // Overlays the shared record with the file's values, when the file exists.
  // A damaged file (not Base64, not UTF-8, not a JSON object) leaves the
  // record as it is, logs one error and is left alone until the next save,
  // which first renames it aside (see save).
  static void load();
  // Writes the shared record, replacing the file atomically. A file in its
  // place that cannot be read or decoded is first renamed aside (beside
  // itself, ".unread"), with one log line naming the new name. On failure the
  // record keeps its values, the old file stays whole and one error is
  // logged; returns whether the file was written.
  static bool save();
  // Deletes the file if there is one; the record in memory is unchanged.
  static void resetSave();

  // The data folder followed directly by the file name.
  static std::filesystem::path filePath();
  // The file's bytes for the shared record.
  static std::string encode();

 private:
  static const std::string m_FileName;
};

}  // namespace nuko
