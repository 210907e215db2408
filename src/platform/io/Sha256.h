#pragma once

#include <string>
#include <string_view>

namespace nuko {

// The SHA-256 of `bytes` in lower-case hex, as the content build records
// the digest of each file it made.
std::string sha256Hex(std::string_view bytes);

}  // namespace nuko
