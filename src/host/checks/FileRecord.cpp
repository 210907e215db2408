#include "host/checks/FileRecord.h"

#include <sys/stat.h>

namespace nuko {

FileStat statFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {S_ISREG(st.st_mode), static_cast<uintmax_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool unchangedSinceRecorded(const FileStat& now, uintmax_t recordedBytes, int64_t recordedNs,
                            int64_t recordModifiedNs) {
  return recordedNs > 0 && now.regular && now.modifiedNs == recordedNs &&
         now.bytes == recordedBytes && now.modifiedNs < recordModifiedNs;
}

}  // namespace nuko
