#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nuko {

// The number patterns of counting labels: a text with placeholders "{0}" or
// "{0:code}" (and "{{", "}}" for literal braces). Codes, letter case choosing
// the case of hexadecimal digits and of the exponent mark:
//   d, dN   whole number in decimal, at least N digits ("{0:d5}" -> "00042")
//   x, xN   whole number in hexadecimal, at least N digits ("{0:x4}" -> "00ff")
//   e, eN   scientific, N decimals (6 by default), a 3-digit exponent
//           ("1.234500e+003")
//   f, fN   fixed point, N decimals (2 by default)
//   g, gN   general format, at most N significant digits (7 by default)
// Without a format code the number shows in the general format.
// `decimalSeparator` replaces "." in every format.
struct NumberFormat {
  // The general format: at most `digits` significant digits, no trailing
  // zeros, scientific ("1E-05") below 1e-4 and from 10^digits on.
  static std::string general(double value, int digits = 7, std::string_view decimalSeparator = ".");
  // The largest whole number not above `value`, in decimal.
  static std::string floorDecimal(double value);
  // `pattern` applied to `value`; nothing when it cannot be applied (an
  // unknown format code, an index other than 0, unbalanced braces, "d" or "x" on a
  // number that is not whole).
  static std::optional<std::string> apply(std::string_view pattern, double value,
                                          std::string_view decimalSeparator = ".");
};

}  // namespace nuko
