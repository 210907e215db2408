#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/io/Base64.h"

namespace nuko::fuzz {

// Decoding is strict, so whatever decodes encodes back to the same text, and
// any bytes survive encode-decode.
int fuzzBase64(const uint8_t* data, size_t size) {
  std::string_view text = bytesOf(data, size);
  std::string error;
  if (auto bytes = base64::decode(text, error)) {
    expect(base64::encode(*bytes) == text, "decoded text does not encode back to itself");
  } else {
    expect(!error.empty(), "a refused text gives no error");
  }
  std::string encoded = base64::encode(text);
  auto back = base64::decode(encoded, error);
  expect(back && *back == text, "encoded bytes do not decode back: " + error);
  return 0;
}

}  // namespace nuko::fuzz
