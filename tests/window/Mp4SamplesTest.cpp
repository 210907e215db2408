// The window's MP4 sample reader: the demo video's sample table as the
// reference demuxer (ffprobe -show_packets) lists it, and one error, never a
// read past the bytes, for each broken or foreign file.

#include <gtest/gtest.h>

#include "support/Mp4Bytes.h"
#include "window/Mp4Samples.h"

namespace nuko::test {
namespace {

// The demo video's presentation times in decode order, in frames of 1024
// units (10240 a second) after the edit list's shift, as ffprobe lists them.
const std::vector<int64_t> kDemoPresentationFrames = {
    0,  2,  1,  5,  3,  4,  7,  6,  9,  8,  10, 14, 12, 11, 13, 18, 16, 15, 17, 22,
    20, 19, 21, 24, 23, 28, 26, 25, 27, 31, 29, 30, 35, 33, 32, 34, 37, 36, 39, 38};

// Checks the track's fixed facts first, then walks all 40 samples against the reference list. A
// frame lasts 1024 units of 10240 a second, which is 0.1 s, so the 40 pictures make 4 s.
TEST(Mp4SamplesTest, TheDemoVideosSampleTableIsTheReferenceDemuxersOne) {
  const std::string bytes = demoVideoBytes();
  std::string why;
  std::optional<Mp4VideoTrack> track = readMp4Video(bytes, why);
  ASSERT_TRUE(track) << why;
  EXPECT_EQ(track->width, 320);
  EXPECT_EQ(track->height, 240);
  EXPECT_EQ(track->timeScale, 10240u);
  // Two frames of 1024 units. Presentation times in the samples still include this shift, so a
  // reader of the table has to subtract it.
  EXPECT_EQ(track->startShift, 2048);
  ASSERT_FALSE(track->avcC.empty());
  EXPECT_EQ(track->avcC[0], 1);  // the configuration record's version
  // Fatal, because the loop below indexes kDemoPresentationFrames by sample number.
  ASSERT_EQ(track->samples.size(), kDemoPresentationFrames.size());
  // The first sample is the file's one sync sample, at the start of its data.
  EXPECT_EQ(track->samples[0].offset, 1320u);
  EXPECT_EQ(track->samples[0].size, 2627u);
  for (size_t i = 0; i < track->samples.size(); ++i) {
    SCOPED_TRACE(i);
    const Mp4Sample& s = track->samples[i];
    EXPECT_EQ(s.sync, i == 0);
    EXPECT_EQ(s.decodeTime, static_cast<int64_t>(i) * 1024);
    // Sample 3, for example, is decoded at 3072 and shown as frame 5: its presentation time is
    // 7168, and 7168 - 2048 = 5 * 1024.
    EXPECT_EQ(s.presentationTime - track->startShift, kDemoPresentationFrames[i] * 1024);
    EXPECT_LE(s.offset + s.size, bytes.size());
    // One chunk: each sample follows the one before.
    if (i > 0) {
      // The first sample fills bytes 1320 to 3946, so the second must start at 3947.
      EXPECT_EQ(s.offset, track->samples[i - 1].offset + track->samples[i - 1].size);
    }
  }
}

// Version 1 composition offsets may be negative: a picture shown before it
// is decoded.
TEST(Mp4SamplesTest, CompositionOffsetsAreSigned) {
  // The first ctts entry: its count at body byte 8, its offset at 12.
  std::string bytes = withMp4Field(demoVideoBytes(), "ctts", 0, 0x01000000);
  // Stored as 0xfffffc00. The version byte set to 1 above is what makes this a signed number; read
  // as unsigned it would put the picture more than four billion units late.
  bytes = withMp4Field(bytes, "ctts", 12, static_cast<uint32_t>(-1024));
  std::string why;
  std::optional<Mp4VideoTrack> track = readMp4Video(bytes, why);
  ASSERT_TRUE(track) << why;
  // Decode time 0 plus the offset of -1024. The edit list's shift is not taken off here, so the
  // negative value appears as it is.
  EXPECT_EQ(track->samples[0].presentationTime, -1024);
}

// Tables a file may leave out, each with its meaning when absent.
TEST(Mp4SamplesTest, AbsentOptionalTablesHaveTheirDefaultMeaning) {
  // Each entry names the box to hide and checks what the reader assumes without it: every sample
  // is a sync sample, pictures are shown when they are decoded, or there is no shift.
  struct Case {
    const char* box;
    std::function<void(const Mp4VideoTrack&)> check;
  };
  const Case cases[] = {
      {"stss",
       [](const Mp4VideoTrack& t) {
         for (const Mp4Sample& s : t.samples) EXPECT_TRUE(s.sync);
       }},
      {"ctts",
       [](const Mp4VideoTrack& t) {
         for (const Mp4Sample& s : t.samples) EXPECT_EQ(s.presentationTime, s.decodeTime);
       }},
      {"edts", [](const Mp4VideoTrack& t) { EXPECT_EQ(t.startShift, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    std::string why;
    // Renaming a box to "free", the type for unused space, hides it without moving a byte, so the
    // sizes of the enclosing boxes and the chunk offsets stay right.
    std::optional<Mp4VideoTrack> track =
        readMp4Video(withMp4Type(demoVideoBytes(), c.box, "free"), why);
    ASSERT_TRUE(track) << why;
    // Hiding an optional table must not cost any samples; it also keeps the loops in the checks
    // from passing on an empty list.
    ASSERT_EQ(track->samples.size(), kDemoPresentationFrames.size());
    c.check(*track);
  }
}

// Each case spoils one thing in the valid demo video or builds a small file from boxes, then
// expects the reader to refuse it with one exact message.
TEST(Mp4SamplesTest, BrokenAndForeignFilesGiveOneError) {
  const std::string video = demoVideoBytes();
  // This finds the box's type, which follows its four-byte size, so the box itself begins four
  // bytes earlier. That is why `ftyp` below ends at moov - 4.
  const size_t moov = video.find("moov");
  const size_t mdat = video.find("mdat");
  ASSERT_NE(moov, std::string::npos);
  ASSERT_NE(mdat, std::string::npos);
  const std::string ftyp = video.substr(0, moov - 4);
  // Shared opening of the messages about a damaged sample table; errors about the file or the
  // track as a whole do not carry it.
  const std::string table = "its H.264 track's sample table is broken: ";
  // Two megabytes of nothing after the pictures.
  const std::string padded = video + mp4Box("free", std::string(2000000, '\0'));
  // The messages count samples and chunks from 1, so the last of the 40 samples is sample 40,
  // although its index is 39.
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  };
  // Field offsets count from the start of a box's body. In stsz the fixed size is at 4, the count
  // at 8 and the list of sizes at 12, so 12 + 4 * 39 is the last sample's size. A fixed size of
  // 4096 for 40 samples would need 163840 bytes, far more than the file has. The case of 1500000
  // one-byte pictures uses the padded file, so that they fit in its bytes and the limit on the
  // number of pictures is what refuses them.
  const Case cases[] = {
      {"empty", "", "not an MP4 file: it does not begin with a file type box"},
      {"text", "not a video at all", "not an MP4 file: it does not begin with a file type box"},
      {"cut inside the movie box", video.substr(0, moov + 600),
       "not an MP4 file: no readable movie box"},
      {"cut inside the pictures", video.substr(0, mdat + 3000),
       table + "sample 2 ends past the end of the file"},
      {"a sample larger than the file", withMp4Field(video, "stsz", 12 + 4 * 39, 0xfffffff0),
       table + "sample 40 ends past the end of the file"},
      {"a fixed sample size too large for the count", withMp4Field(video, "stsz", 4, 4096),
       table + "its stsz box claims 40 samples and there is room for 2"},
      {"millions of one-byte pictures (a file long enough for them)",
       withMp4Field(withMp4Field(padded, "stsz", 4, 1), "stsz", 8, 1500000),
       "its H.264 track claims 1500000 pictures, more than the 1048576 a video may have"},
      {"more sizes than the box holds", withMp4Field(video, "stsz", 8, 0xffffffff),
       table + "its stsz box claims 4294967295 samples and there is room for 40"},
      {"more times than the box holds", withMp4Field(video, "stts", 4, 0xffffffff),
       table + "its stts box claims 4294967295 entries and holds 1"},
      {"fewer times than samples", withMp4Field(video, "stts", 8, 39),
       table + "its stts box times 39 of its 40 samples"},
      {"more offsets than the box holds", withMp4Field(video, "ctts", 4, 0x10000000),
       table + "its ctts box claims 268435456 entries and holds 38"},
      {"more chunks than the box holds", withMp4Field(video, "stco", 4, 2),
       table + "its stco box claims 2 entries and holds 1"},
      {"a chunk offset at the end of 32 bits", withMp4Field(video, "stco", 8, 0xffffffff),
       table + "chunk 1 starts past the end of the file"},
      {"a chunk whose first sample runs past the end", withMp4Field(video, "stco", 8, 10387 - 100),
       table + "sample 1 ends past the end of the file"},
      {"a chunk run not starting at chunk 1", withMp4Field(video, "stsc", 8, 0),
       table + "its stsc box gives chunk 0 out of order"},
      {"chunks holding too few samples", withMp4Field(video, "stsc", 12, 39),
       table + "its chunks hold 39 of its 40 samples"},
      {"a sync sample past the last", withMp4Field(video, "stss", 8, 41),
       table + "its stss box names sample 41 of 40"},
      {"no sample sizes", withMp4Type(video, "stsz", "free"), table + "it has no stsz box"},
      {"no chunk offsets", withMp4Type(video, "stco", "free"),
       table + "it has no chunk offsets (stco or co64)"},
      {"no samples", withMp4Field(video, "stsz", 8, 0), "its H.264 track holds no pictures"},
      {"no time scale", withMp4Field(video, "mdhd", 12, 0),
       "its H.264 track has no time scale (mdhd)"},
      {"no decoder configuration", withMp4Type(video, "avcC", "free"),
       "its H.264 track has no decoder configuration (avcC)"},
      {"HEVC rather than H.264", withMp4Type(video, "avc1", "hvc1"), "no H.264 video in the file"},
      {"a movie without tracks", ftyp + mp4Box("moov", mp4Box("mvhd", std::string(100, '\0'))),
       "no H.264 video in the file"},
      {"movie fragments only",
       ftyp + mp4Box("moov", mp4Box("mvex", mp4Box("trex", std::string(24, '\0')))) +
           mp4Box("moof", mp4Box("mfhd", std::string(8, '\0'))) + mp4Box("mdat", "x"),
       "fragmented MP4 (movie fragments) is not read"},
      {"a fragment and no movie", ftyp + mp4Box("moof", ""),
       "fragmented MP4 (movie fragments) is not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each case, so a message left by an earlier one cannot satisfy the comparison.
    std::string why;
    EXPECT_FALSE(readMp4Video(c.bytes, why));
    // The whole text is compared, so changing the wording in the reader, or the order in which it
    // makes its checks, can fail a case here.
    EXPECT_EQ(why, c.error);
  }
}

}  // namespace
}  // namespace nuko::test
