#include "platform/scene/OpenBeneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#define NUKO_HAS_OPENAT2 1
#endif

namespace nuko {

int openBeneathByParts(int dir, std::string_view name, int flags) {
  int at = dir;
  size_t from = 0;
  while (from <= name.size()) {
    size_t slash = name.find('/', from);
    if (slash == std::string_view::npos) slash = name.size();
    std::string part(name.substr(from, slash - from));
    from = slash + 1;
    if (part.empty() || part == ".") {
      if (from <= name.size()) continue;
      part = ".";
    }
    const bool last = from > name.size();
    int fd;
    do {
      fd = ::openat(at, part.c_str(),
                    (last ? flags : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    int saved = errno;
    // A link on the way is no folder to O_NOFOLLOW: refused as a link.
    struct stat st {};
    if (fd < 0 && saved == ENOTDIR && ::fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode)) {
      saved = ELOOP;
    }
    if (at != dir) ::close(at);
    if (fd < 0) {
      errno = saved;
      return -1;
    }
    at = fd;
  }
  // A link in the last place opens as the link itself under O_PATH: refused
  // as openat2 refuses what it cannot follow, and left to the path check.
  struct stat st {};
  if (::fstat(at, &st) == 0 && S_ISLNK(st.st_mode)) {
    if (at != dir) ::close(at);
    errno = ELOOP;
    return -1;
  }
  return at;
}

int openBeneath(int dir, std::string_view name, int flags) {
#if defined(NUKO_HAS_OPENAT2)
  open_how how{};
  how.flags = static_cast<uint64_t>(flags) | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  std::string path(name);
  long fd;
  do {
    fd = ::syscall(SYS_openat2, dir, path.c_str(), &how, sizeof how);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
#endif
  return openBeneathByParts(dir, name, flags);
}

}  // namespace nuko
