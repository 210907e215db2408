#include <gtest/gtest.h>

#include "platform/media/VideoClip.h"
#include "platform/scene/ResourceStore.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

const std::filesystem::path kShippedVideo = NUKO_CONTENT_DIR "/video/s2_f0.mp4";

// A file named like a video is read as MP4 and as nothing else: what it
// names is never opened.
TEST(VideoClipTest, AFileThatIsNotAnMp4IsRefusedAndWhatItNamesIsNotRead) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string target = std::filesystem::absolute(kShippedVideo).string();
  const Case cases[] = {
      {"an HLS playlist",
       "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + target + "\n#EXT-X-ENDLIST\n"},
      {"a concat list", "ffconcat version 1.0\nfile '" + target + "'\n"},
      {"a nested URL", "subfile,,start,0,end,0,,:" + target},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("video/s2_f0.mp4", c.text);
    ResourceStore store(dir.path());
    std::string error;
    EXPECT_FALSE(store.load<VideoClip>("video/s2_f0.mp4", error));
    EXPECT_NE(error.find("video clip \"video/s2_f0.mp4\""), std::string::npos) << error;
  }
}

// The length comes from the movie's boxes, as the content build made it: 40
// pictures at 10 a second.
TEST(VideoClipTest, TheShippedVideosLengthIsReadFromItsBoxes) {
  if (!std::filesystem::exists(kShippedVideo)) GTEST_SKIP() << "content not built";
  ResourceStore store(NUKO_CONTENT_DIR);
  std::string error;
  auto clip = store.load<VideoClip>("video/s2_f0.mp4", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(clip->length(), 4.0, 1e-3);
}

}  // namespace
}  // namespace nuko::test
