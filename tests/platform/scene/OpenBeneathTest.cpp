// Content opened beneath its folder a part at a time, as where the kernel has
// no openat2 (qemu-user, kernels before 5.6, the browser's file system): here
// it is called directly, so it is tested on every machine, not only there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/scene/OpenBeneath.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

struct BeneathCase {
  const char* name;
  int flags;
  const char* text;  // what the file opened holds, "/" for a folder, or nullptr
  int error;         // errno when nothing opens
};

// A content folder with files, folders and links in it and out of it.
class OpenBeneathTest : public ::testing::Test {
 protected:
  OpenBeneathTest() {
    outside.write("secret.txt", "secret");
    content.write("a.txt", "a");
    content.write("sub/b.txt", "b");
    namespace fs = std::filesystem;
    fs::create_symlink("a.txt", content.path() / "in.txt");
    fs::create_symlink(outside.path() / "secret.txt", content.path() / "out.txt");
    fs::create_directory_symlink("sub", content.path() / "linked");
    fs::create_directory_symlink(outside.path(), content.path() / "away");
    dir = ::open(content.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~OpenBeneathTest() override { ::close(dir); }

  // What the descriptor opened: the file's text, or "/" for a folder.
  static std::string opened(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "(no fstat)";
    if (S_ISDIR(st.st_mode)) return "/";
    std::string text(static_cast<size_t>(st.st_size), '\0');
    if (::pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      return "(short read)";
    }
    return text;
  }

  TempDir outside;
  TempDir content;
  int dir = -1;
};

const std::vector<BeneathCase> kBeneathCases = {
    {"a.txt", O_RDONLY, "a", 0},
    {"sub/b.txt", O_RDONLY, "b", 0},
    {"./sub//b.txt", O_RDONLY, "b", 0},
    {"sub/", O_PATH | O_DIRECTORY, "/", 0},
    {"missing.txt", O_RDONLY, nullptr, ENOENT},
    {"sub/missing/b.txt", O_RDONLY, nullptr, ENOENT},
    {"a.txt/b", O_RDONLY, nullptr, ENOTDIR},
    // Links, in the last place or on the way, in the folder or out of it.
    {"in.txt", O_RDONLY, nullptr, ELOOP},
    {"in.txt", O_PATH, nullptr, ELOOP},
    {"out.txt", O_RDONLY, nullptr, ELOOP},
    {"linked/b.txt", O_RDONLY, nullptr, ELOOP},
    {"away/secret.txt", O_RDONLY, nullptr, ELOOP},
    {"away", O_PATH | O_DIRECTORY, nullptr, ELOOP},
};

TEST_F(OpenBeneathTest, OpensWhatNoLinkLeadsToAndRefusesEveryLink) {
  ASSERT_GE(dir, 0);
  for (const BeneathCase& c : kBeneathCases) {
    SCOPED_TRACE(c.name);
    errno = 0;
    const int fd = openBeneathByParts(dir, c.name, c.flags);
    const int error = errno;
    if (c.text) {
      ASSERT_GE(fd, 0) << std::strerror(error);
      EXPECT_EQ(opened(fd), c.text);
      EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      ::close(fd);
    } else {
      EXPECT_LT(fd, 0);
      EXPECT_EQ(error, c.error) << std::strerror(error);
      if (fd >= 0) ::close(fd);
    }
  }
}

// Whatever it opens, the kernel's own lookup beneath the folder opens too,
// the same file.
TEST_F(OpenBeneathTest, IsNeverLooserThanTheKernelsLookup) {
  ASSERT_GE(dir, 0);
  for (const BeneathCase& c : kBeneathCases) {
    SCOPED_TRACE(c.name);
    const int parts = openBeneathByParts(dir, c.name, c.flags);
    if (parts < 0) continue;
    const int kernel = openBeneath(dir, c.name, c.flags);
    ASSERT_GE(kernel, 0) << std::strerror(errno);
    struct stat a {
    }, b{};
    ASSERT_EQ(::fstat(parts, &a), 0);
    ASSERT_EQ(::fstat(kernel, &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_dev, b.st_dev);
    ::close(parts);
    ::close(kernel);
  }
}

// The folders it passes through are closed on the way, whether the name
// opens or not.
TEST_F(OpenBeneathTest, LeavesNoDescriptorOpenBehind) {
  ASSERT_GE(dir, 0);
  auto openCount = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator{});
  };
  const auto before = openCount();
  for (const BeneathCase& c : kBeneathCases) {
    const int fd = openBeneathByParts(dir, c.name, c.flags);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(openCount(), before);
}

}  // namespace
}  // namespace nuko::test
