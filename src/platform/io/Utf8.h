#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nuko::utf8 {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF).
bool isValid(std::string_view bytes);
// The bytes as text when they are valid UTF-8; otherwise nothing, with
// `error` naming the offset of the first bad byte. A leading byte-order mark
// is dropped.
std::optional<std::string> decode(std::string_view bytes, std::string& error);

}  // namespace nuko::utf8
