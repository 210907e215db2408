#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

#include "host/checks/ContentCheck.h"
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

}  // namespace
}  // namespace nuko::test
