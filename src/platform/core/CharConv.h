#pragma once

// Floating-point numbers to and from text as <charconv> does it: the
// shortest text that reads back as the same number, and reading that takes
// the whole text or nothing. A standard library without these overloads
// (the browser build's) gets them from the C library instead (cCharConv,
// compiled everywhere so that it is tested where the standard ones are).

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace nuko {

namespace cCharConv {
// The fewest significant digits that read back as the same number.
template <class T>
std::to_chars_result shortest(char* first, char* last, T value, int most) {
  char text[40];
  int n = 0;
  for (int digits = 1; digits <= most; ++digits) {
    n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (static_cast<T>(std::strtod(text, nullptr)) == value) break;
  }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  for (int i = 0; i < n; ++i) first[i] = text[i];
  return {first + n, std::errc()};
}

inline std::to_chars_result toChars(char* first, char* last, float value) {
  return shortest(first, last, value, 9);
}
inline std::to_chars_result toChars(char* first, char* last, double value) {
  return shortest(first, last, value, 17);
}

inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  // What from_chars refuses and strtod takes: leading space, a plus sign,
  // hexadecimal (from_chars stops before the x of "0x").
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' ||
      *first == '\v' || *first == '\f' || *first == '+') {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);
  text = text.substr(0, text.find_first_of("xX"));
  char* end = nullptr;
  errno = 0;
  const double read = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  value = read;
  return {ptr, std::errc()};
}
}  // namespace cCharConv

#if defined(__EMSCRIPTEN__)
using cCharConv::fromChars;
using cCharConv::toChars;
#else
inline std::to_chars_result toChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
inline std::to_chars_result toChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#endif

}  // namespace nuko
