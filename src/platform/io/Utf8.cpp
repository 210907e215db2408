/*
 * Checks that bytes are UTF-8 and turns them into text, with utf8cpp doing the scanning.
 */
#include "platform/io/Utf8.h"

#include <utf8cpp/utf8.h>

namespace nuko::utf8 {

bool isValid(std::string_view bytes) {
  return ::utf8::is_valid(bytes.begin(), bytes.end());
}

std::optional<std::string> decode(std::string_view bytes, std::string& error) {
  auto bad = ::utf8::find_invalid(bytes.begin(), bytes.end());
  if (bad != bytes.end()) {
    error = "invalid UTF-8 at byte " + std::to_string(bad - bytes.begin());
    return std::nullopt;
  }
  // Done after the check, so an error offset counts the mark's 3 bytes too.
  if (::utf8::starts_with_bom(bytes.begin(), bytes.end())) bytes.remove_prefix(3);
  return std::string(bytes);
}

}  // namespace nuko::utf8
