/*
 * Decides whether something recorded earlier can still be relied on, either by comparing a file's
 * size and times with the record or by recomputing the hash a text carries of itself. Each
 * doubtful case yields false or a stat that is not regular.
 */
#include "host/checks/FileRecord.h"

#include <sys/stat.h>

#include <cctype>
#include <string>

#include "platform/io/Sha256.h"

namespace nuko {

FileStat statFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {S_ISREG(st.st_mode), static_cast<uintmax_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool unchangedSinceRecorded(const FileStat& now, uintmax_t recordedBytes, int64_t recordedNs,
                            int64_t recordModifiedNs) {
  // The last comparison is strict: a file modified at 500 with a record written at 500 counts as
  // changed, because a later write within the same clock tick would leave no trace.
  return recordedNs > 0 && now.regular && now.modifiedNs == recordedNs &&
         now.bytes == recordedBytes && now.modifiedNs < recordModifiedNs;
}

bool sealIntact(std::string_view text, std::string_view sealKey) {
  const std::string key = "\"" + std::string(sealKey) + "\"";
  const size_t at = text.find(key);
  // A key found twice is refused, as it would be unclear which value is the seal.
  if (at == std::string_view::npos || text.find(key, at + 1) != std::string_view::npos) {
    return false;
  }
  size_t i = at + key.size();
  auto skipSpace = [&] {
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) {
      ++i;
    }
  };
  skipSpace();
  if (i >= text.size() || text[i] != ':') return false;
  ++i;
  skipSpace();
  constexpr size_t kDigits = 64;
  if (i + kDigits + 2 > text.size() || text[i] != '"' || text[i + kDigits + 1] != '"') return false;
  const std::string_view seal = text.substr(i + 1, kDigits);
  for (char c : seal) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) ||
        std::isupper(static_cast<unsigned char>(c)))
      return false;
  }
  std::string zeroed(text);
  // A text cannot contain its own hash, so the hash is taken with 64 '0' characters in the seal's
  // place.
  zeroed.replace(i + 1, kDigits, kDigits, '0');
  return sha256Hex(zeroed) == seal;
}

}  // namespace nuko
