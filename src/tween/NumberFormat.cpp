/*
 * Turns a number into label text, directly or through a pattern. The pattern walk copies literal
 * text and hands the code of each placeholder to applyCode, which chooses the number style. A
 * failure at any placeholder comes back as nullopt and drops the text built so far, so callers
 * never receive half a label. Digits are first produced with "." and the separator is swapped in
 * afterwards.
 */
#include "tween/NumberFormat.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace nuko {

namespace {

// Highest precision a format code may ask for; more is taken as a typing error.
constexpr int kMaxPrecision = 99;

// Rebuilds the text instead of replacing in place, since the separator may be longer than one
// character or empty.
std::string withSeparator(std::string text, std::string_view separator) {
  if (separator == ".") return text;
  std::string out;
  for (char c : text) {
    if (c == '.') {
      out += separator;
    } else {
      out += c;
    }
  }
  return out;
}

// The e, f and g styles ask this first, so these values ignore precision and separator; d and x
// refuse them through wholeNumber instead.
std::optional<std::string> notFinite(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return std::nullopt;
}

// A whole number that fits the 64-bit range, or nothing.
std::optional<int64_t> wholeNumber(double value) {
  if (!std::isfinite(value) || value != std::floor(value)) return std::nullopt;
  // The limit lies just under 2^63 (about 9.223e18), so the cast below cannot overflow; the few
  // whole numbers in between are refused too.
  if (std::fabs(value) >= 9.2e18) return std::nullopt;
  return static_cast<int64_t>(value);
}

// "e+003": the exponent mark, a sign and at least three digits.
std::string scientific(double value, int decimals, bool upper, std::string_view separator) {
  if (auto special = notFinite(value)) return *special;
  std::string c = fmt::format("{:.{}e}", value, decimals);  // "1.234500e+03"
  size_t e = c.find('e');
  std::string mantissa = c.substr(0, e);
  char sign = c[e + 1];
  // Skips the mark and its sign: "e+03" gives 3, which is padded to "003".
  int exponent = std::atoi(c.c_str() + e + 2);
  return withSeparator(mantissa, separator) + (upper ? 'E' : 'e') + sign +
         fmt::format("{:03d}", exponent);
}

std::optional<std::string> applyCode(std::string_view code, double value,
                                     std::string_view separator) {
  if (code.empty()) return NumberFormat::general(value, 7, separator);
  const char letter = code[0];
  std::optional<int> precision;
  if (code.size() > 1) {
    std::string_view digits = code.substr(1);
    // Counted as characters, so "d007" is refused although its value is small.
    if (digits.size() > 2) return std::nullopt;
    int p = 0;
    for (char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      p = p * 10 + (c - '0');
    }
    if (p > kMaxPrecision) return std::nullopt;
    precision = p;
  }
  switch (letter) {
    case 'd':
    case 'D': {
      auto whole = wholeNumber(value);
      if (!whole) return std::nullopt;
      // The sign is kept apart so that padding counts digits only: -42 with "d5" gives "-00042".
      uint64_t magnitude = *whole < 0 ? 0 - static_cast<uint64_t>(*whole) : *whole;
      return fmt::format("{}{:0{}d}", *whole < 0 ? "-" : "", magnitude, precision.value_or(1));
    }
    case 'x':
    case 'X': {
      auto whole = wholeNumber(value);
      if (!whole) return std::nullopt;
      // Negative numbers show their two's complement, in 32 bits when they fit.
      uint64_t bits = *whole >= INT32_MIN && *whole < 0
                          ? static_cast<uint32_t>(static_cast<int32_t>(*whole))
                          : static_cast<uint64_t>(*whole);
      // A minimum width that never cuts: -1 with "x2" still gives "ffffffff", while -3000000000 is
      // below the 32-bit range and fills sixteen digits.
      int width = precision.value_or(1);
      return letter == 'x' ? fmt::format("{:0{}x}", bits, width)
                           : fmt::format("{:0{}X}", bits, width);
    }
    case 'e':
    case 'E':
      return scientific(value, precision.value_or(6), letter == 'E', separator);
    case 'f':
    case 'F': {
      if (auto special = notFinite(value)) return *special;
      return withSeparator(fmt::format("{:.{}f}", value, precision.value_or(2)), separator);
    }
    case 'g':
    case 'G': {
      int digits = precision.value_or(7);
      // Zero digits means the default, so "g0" behaves like "g".
      return NumberFormat::general(value, digits == 0 ? 7 : digits, separator);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string NumberFormat::general(double value, int digits, std::string_view separator) {
  if (auto special = notFinite(value)) return *special;
  value += 0.0;  // no "-0"
  std::string text = fmt::format("{:.{}g}", value, digits);
  if (text == "-0") text = "0";  // a tiny negative rounded away
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return withSeparator(text, separator);
}

std::string NumberFormat::floorDecimal(double value) {
  if (auto special = notFinite(value)) return *special;
  // floor keeps the sign of a negative zero; adding 0.0 removes it. An input of -0.5 gives "-1".
  return fmt::format("{:.0f}", std::floor(value) + 0.0);
}

std::optional<std::string> NumberFormat::apply(std::string_view pattern, double value,
                                               std::string_view separator) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return std::nullopt;  // a closing brace without an opening one
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // The first closing brace ends the item, so in "{0:f1}}}" the remaining pair becomes a literal
    // "}".
    size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view item = pattern.substr(i + 1, close - i - 1);
    // Without a colon, find returns npos and substr keeps the whole item. Only trailing spaces are
    // dropped next: "{0 :d3}" is accepted, "{ 0}" is not.
    std::string_view index = item.substr(0, item.find(':'));
    while (!index.empty() && index.back() == ' ') index.remove_suffix(1);
    if (index != "0") return std::nullopt;  // only the one number exists
    std::string_view code;
    if (size_t colon = item.find(':'); colon != std::string_view::npos) {
      code = item.substr(colon + 1);
    }
    // An empty code, from "{0}" or "{0:}", selects the general format.
    auto formatted = applyCode(code, value, separator);
    if (!formatted) return std::nullopt;
    out += *formatted;
    i = close + 1;
  }
  return out;
}

}  // namespace nuko
