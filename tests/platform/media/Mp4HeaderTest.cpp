#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/media/Mp4Header.h"

namespace nuko::test {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Anything else is one error, never a read past the bytes.
TEST(Mp4HeaderTest, BytesWithoutAMovieHeaderAreRefused) {
  const std::string video = readAll(NUKO_CONTENT_DIR "/video/s2_f0.mp4");
  const size_t moov = video.find("moov");
  ASSERT_NE(moov, std::string::npos);
  auto box = [](const std::string& type, const std::string& body) {
    const uint32_t size = static_cast<uint32_t>(8 + body.size());
    std::string out;
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>((size >> shift) & 0xff);
    return out + type + body;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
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
