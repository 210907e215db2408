/*
 * Holds cCharConv against the standard to_chars and from_chars on the same input. Written text is
 * read back with strtod and its significant digits are counted; reading is compared by error code,
 * stopping point and value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/CharConv.h"

namespace nuko::test {
namespace {

// The C library's route (the browser build's) writes text that reads back
// as the same number, with no more digits than the standard one writes.
template <class T>
void expectShortestRoundTrip(T value) {
  char ours[64], theirs[64];
  auto a = cCharConv::toChars(ours, ours + sizeof ours, value);
  auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
  ASSERT_EQ(a.ec, std::errc());
  // Neither writer's end is marked with a terminating zero here, so the returned pointers bound
  // the strings.
  const std::string text(ours, a.ptr), standard(theirs, b.ptr);
  SCOPED_TRACE(text + " (standard: " + standard + ")");
  EXPECT_EQ(static_cast<T>(std::strtod(text.c_str(), nullptr)), value);
  // Counts significant digits whatever the notation: the exponent is cut off, the span runs from
  // the first to the last nonzero digit, and a point inside it is taken out. "123456.789" spans 10
  // characters and gives 9; "0.001" and "1e-07" give 1, and so does zero.
  auto digits = [](const std::string& s) {
    std::string mantissa = s.substr(0, s.find_first_of("eE"));
    size_t first = mantissa.find_first_of("123456789");
    size_t last = mantissa.find_last_of("123456789");
    if (first == std::string::npos) return size_t{1};
    size_t n = last - first + 1;
    if (mantissa.find('.') != std::string::npos && mantissa.find('.') > first &&
        mantissa.find('.') < last) {
      --n;
    }
    return n;
  };
  EXPECT_LE(digits(text), digits(standard));
}

TEST(CharConvTest, TheCLibraryWritesTheShortestTextThatReadsBack) {
  for (float v : {0.0f, -0.0f, 1.0f, 0.1f, 0.5f, 1.5f, -2.25f, 1e-7f, 3.4028235e38f, 1e20f,
                  123456.789f, 0.3333333f, std::numeric_limits<float>::denorm_min(), 0.92f}) {
    expectShortestRoundTrip(v);
  }
  for (double v : {0.0, 1.0, 0.1, 0.2 + 0.1, -1e-300, 1.7976931348623157e308, 2.5e-8, 123456789.125,
                   1.0 / 3.0, std::numeric_limits<double>::denorm_min()}) {
    expectShortestRoundTrip(v);
  }
}

// Reading takes what from_chars takes and refuses what it refuses.
TEST(CharConvTest, TheCLibraryReadsAsFromCharsDoes) {
  // strtod alone would accept " 1", "+1" and the whole of "0x10"; from_chars refuses the first two
  // and reads only the 0 of the third.
  for (std::string text : {"1", "-2.5", "1e3", "0.000125", "1.5x", "", " 1", "+1", "0x10", "abc",
                           "1e400", ".5", "-", "inf", "nan", "7e-3 "}) {
    SCOPED_TRACE("\"" + text + "\"");
    double ours = -42, theirs = -42;
    auto a = cCharConv::fromChars(text.data(), text.data() + text.size(), ours);
    auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec);
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
    if (b.ec == std::errc()) {
      // NaN is not equal to itself, so it needs its own check.
      if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(ours));
      } else {
        EXPECT_EQ(ours, theirs);
      }
    }
  }
}

}  // namespace
}  // namespace nuko::test
