// The device video backend decodes the pictures in time with the clock, on
// the demo's own story video, and keeps the headless timing.

#include <gtest/gtest.h>

#include "platform/device/DeviceLanguage.h"
#include "platform/media/HeadlessVideoBackend.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoPlayback.h"
#include "platform/media/VideoSystem.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"
#include "window/DeviceVideoBackend.h"

namespace nuko::test {
namespace {

// Puts a picture-decoding video backend into the runtime and checks its pictures and timing
// against a clock that moves 0.04 s per frame. launch() has to come first, since it starts the
// runtime whose clock, log and resources the backend is given; scenes and clips come after it. One
// test looks through a scene's own playback component, while the others drive backends they build
// themselves, either side by side with the headless one or with clips that yield no picture.
class DeviceVideoBackendTest : public WorldTest {
 protected:
  void launch(const std::string& contentDir) {
    start(contentDir, DeviceLanguage::English).clock().setTargetFrameRate(25);
    rt->system<VideoSystem>().setBackend(
        std::make_unique<DeviceVideoBackend>(rt->clock(), rt->log(), rt->resources()));
  }
  std::shared_ptr<const VideoClip> clip(const std::string& name) {
    std::string error;
    auto c = rt->resources().load<VideoClip>(name, error);
    EXPECT_TRUE(c) << error;
    return c;
  }
};

TEST_F(DeviceVideoBackendTest, TheFirstStoryFramesVideoMovesWithTheClock) {
  launch(NUKO_CONTENT_DIR);
  ASSERT_TRUE(rt->openScene(2));
  rt->runFrame();
  auto* movie = rt->find("Story/StoryRoot/Strip/F0")->getComponent<VideoPlayback>();
  ASSERT_NE(movie, nullptr);
  rt->runFrame();
  ASSERT_TRUE(movie->isPlaying());
  const VideoPicture* first = movie->picture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 320);
  EXPECT_EQ(first->height, 240);
  ASSERT_EQ(first->rgba.size(), 320u * 240u * 4u);
  // A full copy, because the check two seconds later needs the early pixels whatever has become of
  // the picture behind the pointer.
  VideoPicture early = *first;
  // Asking again at the same moment gives the same picture.
  EXPECT_EQ(movie->picture()->version, early.version);

  rt->runFor(2);
  const VideoPicture* later = movie->picture();
  ASSERT_NE(later, nullptr);
  // The version alone could change while the pixels stay the same, so both are compared.
  EXPECT_NE(later->version, early.version);
  EXPECT_NE(later->rgba, early.rgba);
  EXPECT_EQ(rt->log().countContaining("shows nothing"), 0u);
}

TEST_F(DeviceVideoBackendTest, LoopingWrapsToTheStartAndTheTimingIsTheHeadlessOne) {
  launch(NUKO_CONTENT_DIR);
  auto c = clip("video/s2_f0.mp4");
  DeviceVideoBackend device(rt->clock(), rt->log(), rt->resources());
  HeadlessVideoBackend headless(rt->clock());
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    // Both streams start with no frame run in between, so their answers can be compared frame by
    // frame without an offset.
    VideoStreamId d = device.start(*c, loop);
    VideoStreamId h = headless.start(*c, loop);
    std::vector<uint64_t> seen;
    std::vector<std::vector<uint8_t>> pictures;
    // 4 s of video, watched for 6 s, at 25 frames a second.
    for (int f = 0; f < 150; ++f) {
      ASSERT_EQ(device.isPlaying(d), headless.isPlaying(h)) << "frame " << f;
      ASSERT_EQ(device.isAlive(d), headless.isAlive(h)) << "frame " << f;
      if (const VideoPicture* p = device.picture(d)) {
        if (f == 10) pictures.push_back(p->rgba);   // 0.4 s in
        if (f == 110) pictures.push_back(p->rgba);  // 4.4 s in: 0.4 s into the second pass
      } else {
        // A missing picture is accepted only once the stream has stopped playing; during playback
        // each frame must have one.
        EXPECT_FALSE(device.isPlaying(d)) << "frame " << f;
      }
      rt->runFrame();
    }
    if (loop) {
      ASSERT_EQ(pictures.size(), 2u);
      EXPECT_EQ(pictures[0], pictures[1]);
    } else {
      // Without looping the video is over at 4 s, so frame 110 finds no picture and only the one
      // from frame 10 is kept.
      EXPECT_EQ(pictures.size(), 1u);
      EXPECT_FALSE(device.isAlive(d));
    }
    device.stop(d);
    headless.stop(h);
  }
}

TEST_F(DeviceVideoBackendTest, AMissingOrForeignFileShowsNothingAndRunsItsLength) {
  TempDir content;
  content.write("video/broken.mp4", "not a video at all");
  // The clip's file is a text playlist that names another file; nothing may be shown from it, yet
  // the clip still runs for its stated 1 s.
  content.writeJson("video/playlist.json", {{"file", "video/list.m3u8"}, {"length", 1.0}});
  content.write("video/list.m3u8", "#EXTM3U\n#EXTINF:1,\nfile:///etc/passwd\n");
  launch(content.path().string());
  DeviceVideoBackend device(rt->clock(), rt->log(), rt->resources());
  std::shared_ptr<const VideoClip> made = VideoClip::make("no file", 1.0);
  for (const auto& c : {made, clip("video/playlist")}) {
    ASSERT_TRUE(c);
    SCOPED_TRACE(c->name());
    VideoStreamId s = device.start(*c, false);
    rt->runFrame();
    EXPECT_TRUE(device.isPlaying(s));
    EXPECT_EQ(device.picture(s), nullptr);
    // Together with the frame already run this passes the 1 s length, so the stream must have
    // ended by the clock alone.
    rt->runFor(1.1);
    EXPECT_FALSE(device.isAlive(s));
    device.stop(s);
  }
  // One line in the log for each of the two clips.
  EXPECT_EQ(rt->log().countContaining("shows nothing"), 2u);
  std::string error;
  // The decoder is also handed the text directly: it must return null and say why.
  EXPECT_EQ(VideoDecoder::open("not a video at all", "video/broken.mp4", error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace nuko::test
