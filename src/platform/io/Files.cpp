#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/ProcessReset.h"

namespace nuko::files {

namespace {

thread_local std::optional<size_t> gFailAfter;
const bool kResetRegistered = registerProcessReset([] { gFailAfter.reset(); });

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

}  // namespace

void failWritesAfterBytesForTesting(std::optional<size_t> bytes) {
  gFailAfter = bytes;
}

bool exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> read(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = describeErrno("cannot open", path);
    return std::nullopt;
  }
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read \"" + path.string() + "\"";
    return std::nullopt;
  }
  return data;
}

bool write(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // The temporary file sits beside the target so that the rename never
  // crosses file systems, which is what makes it atomic.
  std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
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
  return true;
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
