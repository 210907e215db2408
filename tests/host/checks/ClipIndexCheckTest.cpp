#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/checks/ContentCheck.h"
#include "host/checks/FileRecord.h"
#include "platform/io/Sha256.h"
#include "platform/media/ClipIndex.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

void writeSound(const std::filesystem::path& path, sf_count_t frames) {
  std::filesystem::create_directories(path.parent_path());
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<short> samples(static_cast<size_t>(frames));
  sf_writef_short(f, samples.data(), frames);
  sf_close(f);
}

TEST(ClipIndexCheckTest, AnIndexEntryThatNoLongerTellsTheTruthIsAnError) {
  TempDir content;
  content.writeJson("manifest.json", {{"scenes", Json::object()}});
  writeSound(content.path() / "voice/en/right.wav", 8000);
  writeSound(content.path() / "voice/en/stale.wav", 8000);
  content.write("voice/en/broken.wav", "RIFF but not really a wave file");
  auto bytes = [&](const char* file) {
    return std::filesystem::file_size(content.path() / "voice" / file);
  };
  auto entry = [](int64_t frames, uintmax_t size) {
    return Json{{"frames", frames}, {"sampleRate", 8000}, {"channels", 1}, {"bytes", size}};
  };
  content.writeJson("voice/clips.json", {{"en/right.wav", entry(8000, bytes("en/right.wav"))},
                                         {"en/stale.wav", entry(4000, bytes("en/stale.wav"))},
                                         {"en/broken.wav", entry(8000, bytes("en/broken.wav"))},
                                         {"en/gone.wav", entry(8000, 100)}});
  Runtime runtime{{content.path()}};
  CheckReport report = checkContent(runtime);
  struct Case {
    const char* where;
    const char* says;
  };
  for (Case c : {Case{"voice/clips.json: /en/stale.wav", "4000 frames"},
                 Case{"voice/clips.json: /en/broken.wav", "cannot read"},
                 Case{"voice/clips.json: /en/gone.wav", "no file"}}) {
    bool found = false;
    for (const CheckFinding& f : report.findings()) {
      found = found || (f.where == c.where && f.level == CheckFinding::Level::Error &&
                        f.message.find(c.says) != std::string::npos);
    }
    EXPECT_TRUE(found) << c.where;
  }
  for (const CheckFinding& f : report.findings()) {
    EXPECT_EQ(f.where.find("right.wav"), std::string::npos) << f.where << ": " << f.message;
  }
}

// A WAV of 8000 frames of silence at 8000 Hz, with a "LIST" chunk of
// `listBytes` between its "fmt " and "data" chunks.
std::string wavWithList(uint32_t listBytes) {
  auto le = [](uint32_t v, int n) {
    std::string b;
    for (int i = 0; i < n; ++i) b += static_cast<char>(v >> (8 * i));
    return b;
  };
  const uint32_t data = 16000;
  std::string fmt =
      "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
  std::string list = "LIST" + le(listBytes, 4) + std::string(listBytes, 'x');
  std::string body = "WAVE" + fmt + list + "data" + le(data, 4) + std::string(data, '\0');
  return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// The header is read from a clip's first bytes, and further only when its
// data chunk starts later: a header past the first kilobytes is read whole,
// and one past what a header may take is refused.
TEST(ClipIndexCheckTest, AHeaderIsReadAsFarAsItGoesAndNoFurther) {
  TempDir content;
  content.writeJson("manifest.json", {{"scenes", Json::object()}});
  struct Case {
    const char* file;
    uint32_t listBytes;
    bool refused;
  };
  const Case cases[] = {
      {"en/short.wav", 100, false}, {"en/long.wav", 10000, false}, {"en/far.wav", 70000, true}};
  Json index = Json::object();
  for (const Case& c : cases) {
    content.write(std::string("voice/") + c.file, wavWithList(c.listBytes));
    index[c.file] = {{"frames", 8000},
                     {"sampleRate", 8000},
                     {"channels", 1},
                     {"bytes", std::filesystem::file_size(content.path() / "voice" / c.file)}};
  }
  content.writeJson("voice/clips.json", index);
  Runtime runtime{{content.path()}};
  CheckReport report = checkContent(runtime);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    size_t refusals = 0;
    for (const CheckFinding& f : report.findings()) {
      if (f.where.find(c.file) == std::string::npos) continue;
      EXPECT_NE(f.message.find("starts too far into the file"), std::string::npos) << f.message;
      ++refusals;
    }
    // Once, as an entry of its index.
    EXPECT_EQ(refusals, c.refused ? 1u : 0u);
  }
}

// An index as the build wrote it (its seal holds) vouches for the clips
// unchanged since: a header damaged in place, the file's size and time
// kept, goes unread. Edited by hand, the index vouches for nothing, and the
// header is read again.
TEST(ClipIndexCheckTest, ASealedIndexVouchesForUnchangedClipsUntilItIsEdited) {
  for (bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "as sealed");
    TempDir content;
    content.writeJson("manifest.json", {{"scenes", Json::object()}});
    const auto clip = content.path() / "voice/en/a.wav";
    writeSound(clip, 8000);
    {
      // The header's channel count, 1, made 2.
      std::fstream f(clip, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(22);
      f.put(2);
    }
    const auto made = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(clip, made);
    const FileStat stat = statFile(clip);
    const std::string zeros(64, '0');
    const std::string text = fmt::format(
        "{{\n  \":sha256\": \"{}\",\n  \"en/a.wav\": {{\"frames\": 8000, \"sampleRate\": 8000, "
        "\"channels\": 1, \"bytes\": {}, \"modifiedNs\": {}}}\n}}\n",
        zeros, stat.bytes, stat.modifiedNs);
    std::string sealed = text;
    sealed.replace(sealed.find(zeros), zeros.size(), sha256Hex(text));
    // A hand's edit: the same entries, spaced otherwise.
    if (edited) sealed.replace(sealed.find("\"frames\": "), 10, "\"frames\":");
    content.write("voice/clips.json", sealed);
    std::filesystem::last_write_time(content.path() / "voice/clips.json",
                                     made + std::chrono::minutes(1));
    Runtime runtime{{content.path()}};
    CheckReport report = checkContent(runtime);
    ASSERT_EQ(report.findings().size(), edited ? 1u : 0u);
    if (edited) {
      EXPECT_EQ(report.findings()[0].where, "voice/clips.json: /en/a.wav");
      EXPECT_NE(report.findings()[0].message.find("2 channel(s)"), std::string::npos)
          << report.findings()[0].message;
    }
  }
}

// The content build seals its indexes as the check reads seals: were they
// to differ, every check would read every clip's header again.
TEST(ClipIndexCheckTest, TheDemosIndexesAreSealedAsTheCheckReadsThem) {
  const std::filesystem::path demo = NUKO_CONTENT_DIR;
  for (const char* index : {"voice/clips.json", "sounds/clips.json"}) {
    SCOPED_TRACE(index);
    std::ifstream in(demo / index, std::ios::binary);
    if (!in) GTEST_SKIP() << "content not built";
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(sealIntact(text, ClipIndex::kSealKey));
  }
}

// The French clip of a line replaced by the German one, and the index
// rewritten from the files as they are now: only the digest of what the
// content build made tells them apart.
TEST(ClipIndexCheckTest, AClipReplacedSinceTheBuildIsAnErrorWhateverItsLength) {
  const std::filesystem::path demo = NUKO_CONTENT_DIR;
  if (!std::filesystem::exists(demo / "voice/de/s2_f1.wav")) GTEST_SKIP() << "content not built";
  TempDir dir;
  const auto content = dir.path() / "content";
  mirrorContent(demo, content, {});
  std::filesystem::remove(content / "voice/fr/s2_f1.wav");
  std::filesystem::copy_file(demo / "voice/de/s2_f1.wav", content / "voice/fr/s2_f1.wav");
  std::ifstream in(demo / "voice/clips.json");
  Json index = Json::parse(in);
  index["fr/s2_f1.wav"]["frames"] = index["de/s2_f1.wav"]["frames"];
  index["fr/s2_f1.wav"]["bytes"] = index["de/s2_f1.wav"]["bytes"];
  std::filesystem::remove(content / "voice/clips.json");
  std::ofstream(content / "voice/clips.json") << index.dump();
  Runtime runtime{{content}};
  CheckReport report = checkContent(runtime);
  ASSERT_EQ(report.errors(), 1u);
  EXPECT_EQ(report.findings()[0].where, "voice/clips.json: /fr/s2_f1.wav");
  EXPECT_NE(report.findings()[0].message.find("not the clip the content build made"),
            std::string::npos)
      << report.findings()[0].message;
}

// The content build's cache makes a product again when its file is not the
// one it made, though its inputs are unchanged.
TEST(ContentBuildCacheTest, AProductReplacedSinceItWasMadeIsNotFresh) {
  TempDir dir;
  dir.write("made.wav", "the clip as made");
  const std::string script =
      "import sys\n"
      "sys.path.insert(0, sys.argv[1])\n"
      "from content import cache\n"
      "out = sys.argv[2]\n"
      "m = cache.Manifest(True)\n"
      "m.record(out, 'key', {})\n"
      "print(m.fresh(out, 'key'), m.fresh(out, 'other key'), end=' ')\n"
      "open(out, 'w').write('another clip put in its place')\n"
      "print(m.fresh(out, 'key'))\n";
  dir.write("probe.py", script);
  const std::string cmd = "python3 " + (dir.path() / "probe.py").string() + " " + NUKO_SOURCE_DIR +
                          "/tools " + (dir.path() / "made.wav").string() + " >" +
                          (dir.path() / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << dir.read("out.txt");
  EXPECT_EQ(dir.read("out.txt"), "True False False\n");
}

}  // namespace
}  // namespace nuko::test
