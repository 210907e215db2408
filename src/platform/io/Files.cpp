#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace nuko::files {

namespace {

thread_local std::optional<size_t> gFailAfter;

std::string describeErrno(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " \"" + path.string() + "\": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes, std::string& error,
              const std::filesystem::path& tmp) {
  bool simulateFailure = gFailAfter && *gFailAfter < bytes.size();
  size_t limit = simulateFailure ? *gFailAfter : bytes.size();
  size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = describeErrno("cannot write", tmp);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (simulateFailure) {
    error = "cannot write \"" + tmp.string() + "\": simulated failure after " +
            std::to_string(done) + " bytes";
    return false;
  }
  return true;
}

// The name mkstemp gives a temporary file of `path`, without its six
// random characters.
std::string temporaryPrefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".tmp-";
}

// A write killed between mkstemp and the rename leaves its temporary file
// behind; nothing else ever names one, so any found is stale.
void removeStaleTemporaries(const std::filesystem::path& folder,
                            const std::filesystem::path& path) {
  std::string prefix = temporaryPrefix(path);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      std::error_code ignored;
      if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
  }
}

// Makes a rename in `folder` survive a power loss.
bool syncFolder(const std::filesystem::path& folder, std::string& error) {
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    error = describeErrno("cannot flush the folder", folder);
    if (dfd >= 0) ::close(dfd);
    return false;
  }
  ::close(dfd);
  return true;
}

}  // namespace

void failWritesAfterBytesForTesting(std::optional<size_t> bytes) {
  gFailAfter = bytes;
}

bool exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> read(const std::filesystem::path& path, std::string& error) {
  // Non-blocking so that a pipe in the file's place cannot hang the reader.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = describeErrno("cannot open", path);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "cannot open \"" + path.string() + "\": not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = describeErrno("cannot read", path);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

bool write(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // The temporary file sits beside the target so that the rename never
  // crosses file systems, which is what makes it atomic.
  removeStaleTemporaries(folder, path);
  std::string pattern = (folder / (temporaryPrefix(path) + "XXXXXX")).string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    error = describeErrno("cannot create a file in", folder);
    return false;
  }
  std::filesystem::path tmp = pattern;
  auto discard = [&] {
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  if (!writeAll(fd, bytes, error, tmp)) return discard();
  if (::fsync(fd) != 0) {
    error = describeErrno("cannot flush", tmp);
    return discard();
  }
  // mkstemp makes the file private; a settings file is an ordinary one.
  ::fchmod(fd, 0644);
  if (::close(fd) != 0) {
    error = describeErrno("cannot close", tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = describeErrno("cannot replace", path);
    ::unlink(tmp.c_str());
    return false;
  }
  // The new file is in place; a folder that cannot be flushed is said, as
  // the write may not survive a power loss.
  return syncFolder(folder, error);
}

std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path,
                                               std::string& error) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = path;
    aside += n == 1 ? std::string(".unread") : ".unread-" + std::to_string(n);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
      error = describeErrno("cannot rename", path);
      return std::nullopt;
    }
    if (!syncFolder(folder, error)) return std::nullopt;
    return aside;
  }
  error = "cannot rename \"" + path.string() + "\": no free name beside it";
  return std::nullopt;
}

bool remove(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) {
    error = "cannot delete \"" + path.string() + "\": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace nuko::files
