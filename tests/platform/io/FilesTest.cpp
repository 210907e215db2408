/*
 * Exercises reading, writing, replacing and removing files in a temporary folder. A settable
 * failure point stops writes after a given number of bytes, which shows that a replace either
 * completes or leaves the old file whole. That point is shared by the whole process, so it has to
 * be cleared between tests.
 */
#include <gtest/gtest.h>

#include "platform/io/Files.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  // Runs even when an assertion ended the test early, so a failure point left set cannot break the
  // next test's writes.
  void TearDown() override { files::failWritesAfterBytesForTesting(std::nullopt); }
  // Counts what lies directly in the folder, so a leftover temporary file shows up whatever its
  // name is.
  size_t entries() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                             std::filesystem::directory_iterator()));
  }
  TempDir dir;
};

TEST_F(FilesTest, WriteReadExistsDelete) {
  auto p = dir.path() / "SaveGame.dat";
  std::string error;
  EXPECT_FALSE(files::exists(p));
  EXPECT_FALSE(files::read(p, error));
  EXPECT_FALSE(error.empty());
  // The length is given because a plain literal would end at the embedded zero byte.
  ASSERT_TRUE(files::write(p, std::string("abc\0def", 7), error)) << error;
  EXPECT_TRUE(files::exists(p));
  EXPECT_EQ(files::read(p, error), std::string("abc\0def", 7));
  ASSERT_TRUE(files::write(p, "replaced", error)) << error;
  EXPECT_EQ(files::read(p, error), "replaced");
  EXPECT_EQ(entries(), 1u);  // no temporary file left behind
  EXPECT_TRUE(files::remove(p, error));
  EXPECT_FALSE(files::exists(p));
  EXPECT_TRUE(files::remove(p, error));  // already gone: fine
}

TEST_F(FilesTest, AReplaceThatFailsHalfWayLeavesTheOldFileWhole) {
  auto p = dir.path() / "SaveGame.dat";
  std::string error;
  ASSERT_TRUE(files::write(p, "the old settings", error));
  // The new text has 27 bytes, so each cut falls inside it: before the first byte, early, and past
  // the middle.
  for (size_t cut : {size_t{0}, size_t{5}, size_t{15}}) {
    files::failWritesAfterBytesForTesting(cut);
    error.clear();
    EXPECT_FALSE(files::write(p, "the new and longer settings", error)) << cut;
    EXPECT_NE(error.find("simulated failure"), std::string::npos) << error;
    EXPECT_EQ(files::read(p, error), "the old settings");
    EXPECT_EQ(entries(), 1u);
  }
  files::failWritesAfterBytesForTesting(std::nullopt);
  EXPECT_TRUE(files::write(p, "the new settings", error));
  EXPECT_EQ(files::read(p, error), "the new settings");
}

TEST_F(FilesTest, AFailedFirstWriteLeavesNoFile) {
  auto p = dir.path() / "fresh.dat";
  files::failWritesAfterBytesForTesting(3);
  std::string error;
  EXPECT_FALSE(files::write(p, "0123456789", error));
  EXPECT_FALSE(files::exists(p));
  EXPECT_EQ(entries(), 0u);
}

TEST_F(FilesTest, AMissingFolderIsAnErrorNotACrash) {
  // The parent folders are not made by write; the caller has to create them first.
  std::string error;
  EXPECT_FALSE(files::write(dir.path() / "no" / "such" / "SaveGame.dat", "x", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST_F(FilesTest, AFreshRuntimeClearsTheFailurePoint) {
  // With 0, a write would fail before its first byte, so the write below succeeds only if the
  // short-lived Runtime cleared the point.
  files::failWritesAfterBytesForTesting(0);
  { Runtime rt; }
  std::string error;
  EXPECT_TRUE(files::write(dir.path() / "a", "ok", error)) << error;
}

}  // namespace
}  // namespace nuko::test
