// The video decoder over the demo's story video: the pictures it shows over
// time are those of the reference decode (the ffmpeg command, which reads
// the file with its own demuxer), going forwards and back.

#include <gtest/gtest.h>

#include <cstdio>

#include "support/Mp4Bytes.h"
#include "window/VideoDecoder.h"

namespace nuko::test {
namespace {

constexpr size_t kDemoPictureBytes = 320 * 240 * 4;
constexpr int kDemoPictures = 40;  // 10 a second, from 0

// Every picture of the demo video in presentation order, as RGBA, from the
// ffmpeg command the content build uses.
std::vector<std::vector<uint8_t>> referencePictures() {
  std::vector<std::vector<uint8_t>> pictures;
  std::FILE* out = ::popen("ffmpeg -v error -i '" NUKO_CONTENT_DIR
                           "/video/s2_f0.mp4' -fps_mode passthrough -f rawvideo -pix_fmt rgba -",
                           "r");
  if (!out) return pictures;
  std::vector<uint8_t> picture(kDemoPictureBytes);
  while (std::fread(picture.data(), 1, picture.size(), out) == picture.size()) {
    pictures.push_back(picture);
  }
  ::pclose(out);
  return pictures;
}

// The picture due at `seconds`: the last whose time is not after it, the
// first before that. Times are frames of 1024 in 10240 a second, computed
// as the decoder computes them.
int dueAt(double seconds) {
  int due = 0;
  for (int k = 0; k < kDemoPictures; ++k) {
    if (static_cast<double>(k * 1024) * (1.0 / 10240) <= seconds) due = k;
  }
  return due;
}

TEST(VideoDecoderTest, ThePicturesOverTimeAreTheReferenceDecodes) {
  const std::vector<std::vector<uint8_t>> reference = referencePictures();
  ASSERT_EQ(reference.size(), static_cast<size_t>(kDemoPictures));
  std::string error;
  auto d = VideoDecoder::open(demoVideoBytes(), "video/s2_f0.mp4", error);
  ASSERT_TRUE(d) << error;
  EXPECT_DOUBLE_EQ(d->length(), 4.0);
  std::vector<double> times;
  for (int i = 0; i <= 42; ++i) times.push_back(i / 10.0);              // past the end too
  for (double t : {2.5, 0.3, 0.0, 3.9, 1.25, 1.2}) times.push_back(t);  // back and forth
  for (double t : times) {
    SCOPED_TRACE(t);
    const VideoPicture* p = d->pictureAt(t);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->width, 320);
    ASSERT_EQ(p->height, 240);
    EXPECT_TRUE(p->rgba == reference[dueAt(t)]) << "not picture " << dueAt(t);
  }
}

TEST(VideoDecoderTest, AFileTheReaderRefusesIsNamedInTheError) {
  std::string error;
  EXPECT_EQ(VideoDecoder::open(withMp4Type(demoVideoBytes(), "avc1", "hvc1"), "video/x.mp4", error),
            nullptr);
  EXPECT_EQ(error, "cannot open video/x.mp4: no H.264 video in the file");
}

}  // namespace
}  // namespace nuko::test
