/*
 * Replays stored input files through the entry function of each fuzz target as ordinary tests,
 * without a fuzzer. The suite is parameterized by target: seeds and regressions are gathered from
 * folders named after it, then go one by one through the same runner. An input passes when the
 * entry returns 0 and throws no standard exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "FuzzTargets.h"

namespace nuko::test {
namespace {

namespace fs = std::filesystem;

// A missing folder gives an empty list instead of an exception, so the caller decides whether that
// is a failure. The paths are sorted because directory iteration has no fixed order.
std::vector<fs::path> filesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string bytesOfFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void runOver(const fuzz::FuzzTarget& target, const std::vector<fs::path>& files) {
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::string bytes = bytesOfFile(file);
    // An exception is recorded as a failure of this file, and the files after it still run.
    try {
      EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "threw: " << e.what();
    }
  }
}

class FuzzCorpusTest : public ::testing::TestWithParam<fuzz::FuzzTarget> {};

// Every input the target starts from: its own seeds and the project's
// content and test data it reads.
TEST_P(FuzzCorpusTest, SeedsRunCleanly) {
  const fuzz::FuzzTarget& target = GetParam();
  std::vector<fs::path> files = filesUnder(fuzz::sourceDir() / "fuzz/seeds" / target.name);
  for (const std::string& folder : target.seedFolders) {
    std::vector<fs::path> more = filesUnder(fuzz::sourceDir() / folder);
    // Each named folder must hold something, so that a moved or renamed one fails here instead of
    // quietly shrinking the test.
    EXPECT_FALSE(more.empty()) << folder;
    files.insert(files.end(), more.begin(), more.end());
  }
  EXPECT_FALSE(files.empty());
  runOver(target, files);
}

// Every input that ever broke the target stays fixed.
TEST_P(FuzzCorpusTest, RegressionsRunCleanly) {
  const fuzz::FuzzTarget& target = GetParam();
  // An empty list is accepted here, unlike for seeds: a target may have no regressions yet.
  runOver(target, filesUnder(fuzz::sourceDir() / "fuzz/regressions" / target.name));
}

std::string targetName(const ::testing::TestParamInfo<fuzz::FuzzTarget>& info) {
  std::string n = info.param.name;
  // Test names may hold letters, digits and underscores, so a dash in a target's name has to go.
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest, ::testing::ValuesIn(fuzz::fuzzTargets()),
                         targetName);
#ifdef NUKO_WINDOW
INSTANTIATE_TEST_SUITE_P(WindowTargets, FuzzCorpusTest,
                         ::testing::ValuesIn(fuzz::windowFuzzTargets()), targetName);
#endif

}  // namespace
}  // namespace nuko::test

namespace nuko::fuzz {
// Googletest finds this by argument-dependent lookup, so it must stand in the namespace of
// FuzzTarget.
void PrintTo(const FuzzTarget& target, std::ostream* os) {
  *os << target.name;
}
}  // namespace nuko::fuzz
