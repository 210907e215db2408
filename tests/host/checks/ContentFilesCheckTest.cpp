#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "host/checks/ContentCheck.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

namespace fs = std::filesystem;

// A copy of the demo content (hard links) whose files are changed by
// writing new ones in their place, never through the links.
struct PlantedContent {
  TempDir dir;
  fs::path content = dir.path() / "content";
  Json index;  // the demo's picture index as built

  PlantedContent() {
    mirrorContent(NUKO_CONTENT_DIR, content, {});
    std::ifstream in(content / "pictures/pictures.json");
    index = Json::parse(in);
  }
  std::string read(const std::string& name) const { return dir.read("content/" + name); }
  void put(const std::string& name, const std::string& bytes) const {
    fs::remove(content / name);
    dir.write("content/" + name, bytes);
  }
  void putIndex() const { put("pictures/pictures.json", index.dump(2)); }
  // Sets a file's modification time (a file of its own, not a link).
  void setModified(const std::string& name, int64_t ns) const {
    const timespec times[2] = {{0, UTIME_OMIT}, {ns / 1'000'000'000, ns % 1'000'000'000}};
    ASSERT_EQ(utimensat(AT_FDCWD, (content / name).c_str(), times, 0), 0) << name;
  }
};

// The picture with one byte of its picture data changed: its size stays.
std::string damaged(std::string png) {
  png[png.find("IDAT") + 20] ^= 0x10;
  return png;
}

// The pictures the content build verified are not decoded again, but one
// damaged or replaced since is found however it was planted: only the one
// written back with its recorded time on purpose, older than the index,
// would pass unseen.
TEST(ContentFilesCheckTest, APictureChangedSinceTheBuildVerifiedItIsDecodedAgain) {
  if (!fs::exists(fs::path(NUKO_CONTENT_DIR) / "pictures/pictures.json")) {
    GTEST_SKIP() << "content not built";
  }
  const std::string day = "pictures/bg_day.png";
  struct Case {
    const char* what;
    std::function<void(PlantedContent&)> plant;
    const char* says;  // the one error about bg_day.png; null: none
  };
  const Case cases[] = {
      {"damaged in place, its size kept",
       [&](PlantedContent& c) { c.put(day, damaged(c.read(day))); }, "fails its checksum"},
      {"replaced by another picture cut short, the index saying its new size",
       [&](PlantedContent& c) {
         std::string other = c.read("pictures/bg_night.png");
         c.put(day, other.substr(0, other.size() / 2));
         c.index["bg_day.png"]["bytes"] = other.size() / 2;
         c.putIndex();
       },
       "truncated"},
      {"damaged with its recorded time put back, in the same tick as the index",
       [&](PlantedContent& c) {
         const int64_t made = c.index["bg_day.png"]["modifiedNs"].get<int64_t>();
         c.put(day, damaged(c.read(day)));
         c.setModified(day, made);
         c.putIndex();
         c.setModified("pictures/pictures.json", made);
       },
       "fails its checksum"},
      {"replaced by another picture of another size, its time and size recorded",
       [&](PlantedContent& c) {
         std::string other = c.read("pictures/nuko_awake.png");
         c.put(day, damaged(other));
         struct stat st {};
         ASSERT_EQ(::stat((c.content / day).c_str(), &st), 0);
         c.index["bg_day.png"]["bytes"] = other.size();
         c.index["bg_day.png"]["modifiedNs"] =
             static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
         c.putIndex();
         c.setModified("pictures/pictures.json",
                       c.index["bg_day.png"]["modifiedNs"].get<int64_t>() + 1'000'000'000);
       },
       "fails its checksum"},
      {"copied back, the bytes verified", [&](PlantedContent& c) { c.put(day, c.read(day)); },
       nullptr},
      {"the index unreadable: every picture decoded",
       [&](PlantedContent& c) {
         c.put("pictures/pictures.json", "{\"bg_day.png\": ");
         c.put(day, damaged(c.read(day)));
       },
       "fails its checksum"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    PlantedContent c;
    tc.plant(c);
    if (HasFatalFailure()) return;
    Runtime runtime{{c.content}};
    CheckReport report = checkContent(runtime);
    std::vector<std::string> errors;
    for (const CheckFinding& f : report.findings()) errors.push_back(f.where + ": " + f.message);
    if (!tc.says) {
      EXPECT_EQ(errors, std::vector<std::string>{});
      continue;
    }
    bool found = false;
    for (const CheckFinding& f : report.findings()) {
      found = found || (f.where == day && f.message.find(tc.says) != std::string::npos);
    }
    EXPECT_TRUE(found) << testing::PrintToString(errors);
    // The planted picture, and the broken index where it is broken.
    for (const CheckFinding& f : report.findings()) {
      EXPECT_TRUE(f.where == day || f.where == "pictures/pictures.json") << f.where;
    }
  }
}

}  // namespace
}  // namespace nuko::test
