/*
 * Feeds damaged or foreign bytes to the MP4 length reader and expects a refusal with an error text
 * each time.
 */
#include <gtest/gtest.h>

#include "platform/media/Mp4Header.h"
#include "support/Mp4Bytes.h"

namespace nuko::test {
namespace {

// Anything else is one error, never a read past the bytes.
TEST(Mp4HeaderTest, BytesWithoutAMovieHeaderAreRefused) {
  const std::string video = demoVideoBytes();
  // Finds the box's type, which follows its 4-byte size; keeping 20 bytes from there cuts the
  // box's contents short.
  const size_t moov = video.find("moov");
  ASSERT_NE(moov, std::string::npos);
  const auto box = mp4Box;
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The oversized box claims 0x1000 bytes but has 8. The last header has a time scale of 1000 and
  // a duration of 0.
  const Case cases[] = {
      {"empty", ""},
      {"text", "not a video at all"},
      {"cut inside the movie box", video.substr(0, moov + 20)},
      {"a movie without a header", box("moov", box("trak", ""))},
      {"a box longer than the file", std::string("\x00\x00\x10\x00moov", 8)},
      {"a header of length zero",
       box("moov", box("mvhd", std::string(4, '\0') + std::string(8, '\0') +
                                   std::string("\x00\x00\x03\xe8", 4) + std::string(4, '\0')))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(mp4Length(c.bytes, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace nuko::test
