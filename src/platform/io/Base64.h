#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nuko::base64 {

// RFC 4648 standard alphabet, with "=" padding and no line breaks.
std::string encode(std::string_view bytes);
// Strict decoding: the length is a multiple of 4, only the alphabet and
// trailing padding appear, and the bits that padding drops are zero.
// Anything else gives nothing, with `error` saying where.
std::optional<std::string> decode(std::string_view text, std::string& error);

}  // namespace nuko::base64
