#include <cmath>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/media/Mp4Header.h"

namespace nuko::fuzz {

// The length of a video read from its MP4 boxes: a finite length of zero or
// more, or one reason; never a read past the bytes.
int fuzzVideoLength(const uint8_t* data, size_t size) {
  std::string why;
  std::optional<double> length = mp4Length(bytesOf(data, size), why);
  if (length) {
    expect(std::isfinite(*length) && *length >= 0, "a length that is no length");
  } else {
    expect(!why.empty(), "a refused file gives no reason");
  }
  return 0;
}

}  // namespace nuko::fuzz
