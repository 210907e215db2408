#pragma once

#include <string>
#include <string_view>

namespace nuko {

// The localized components ask for their ids in lower case: stored ids with
// an upper-case letter are never found by them.
inline std::string toLowerId(std::string_view id) {
  std::string out(id);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace nuko
