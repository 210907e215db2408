/*
 * Walks a folder tree depth first through open directory descriptors and gathers names relative to
 * the root in one flat vector. The first failure stops the walk at every depth, since the
 * recursive calls share one error code, and the entries gathered until then are still returned.
 * The test for hidden names is separate, so hidden entries are listed too and callers filter them.
 */
#include "host/checks/ContentListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace nuko {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

ListedEntry::Kind kindOf(unsigned char type) {
  switch (type) {
    case DT_REG:
      return ListedEntry::Kind::Regular;
    case DT_DIR:
      return ListedEntry::Kind::Folder;
    case DT_LNK:
      return ListedEntry::Kind::Link;
    default:
      return ListedEntry::Kind::Other;
  }
}

// Lists the folder open at `fd` (taken over) under the name `prefix`.
void listFolder(int fd, const std::string& prefix, std::vector<ListedEntry>& out,
                std::error_code& error) {
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
  if (!dir) {
    // errno is taken before close can change it. The descriptor is closed by hand because
    // fdopendir takes it over only when it succeeds.
    error.assign(errno, std::generic_category());
    ::close(fd);
    return;
  }
  while (!error) {
    // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    const dirent* e = ::readdir(dir.get());
    if (!e) {
      if (errno != 0) error.assign(errno, std::generic_category());
      return;
    }
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    ListedEntry entry{prefix + e->d_name, kindOf(e->d_type)};
    if (e->d_type == DT_UNKNOWN) {
      // A file system that does not say in its listing: asked, not followed.
      struct stat st {};
      if (::fstatat(::dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        entry.kind = S_ISREG(st.st_mode)   ? ListedEntry::Kind::Regular
                     : S_ISDIR(st.st_mode) ? ListedEntry::Kind::Folder
                     : S_ISLNK(st.st_mode) ? ListedEntry::Kind::Link
                                           : ListedEntry::Kind::Other;
      }
    }
    // Read before the entry is moved into the list.
    const bool folder = entry.kind == ListedEntry::Kind::Folder;
    out.push_back(std::move(entry));
    if (!folder) continue;
    // Opened relative to the parent's descriptor; should the name have become a link since it was
    // listed, O_NOFOLLOW makes this fail.
    const int sub =
        ::openat(::dirfd(dir.get()), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) {
      error.assign(errno, std::generic_category());
      return;
    }
    listFolder(sub, out.back().name + "/", out, error);
  }
}

}  // namespace

std::vector<ListedEntry> listContent(const std::filesystem::path& root, std::error_code& error) {
  error.clear();
  std::vector<ListedEntry> out;
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error.assign(errno, std::generic_category());
    return out;
  }
  listFolder(fd, "", out, error);
  return out;
}

bool hiddenName(const std::string& name) {
  // Looks at the first character of each part: "voice/.tmp/a.wav" is hidden at index 6, while
  // "a.b/c" is not.
  for (size_t from = 0; from < name.size();) {
    if (name[from] == '.') return true;
    const size_t slash = name.find('/', from);
    if (slash == std::string::npos) return false;
    from = slash + 1;
  }
  return false;
}

}  // namespace nuko
