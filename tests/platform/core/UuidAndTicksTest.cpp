/*
 * Checks random identifiers drawn from a seeded source, and the tick count of local time, in units
 * of 100 ns, against known dates and the system clock.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/LocalTicks.h"
#include "platform/core/Uuid.h"
#include "platform/scene/Runtime.h"

namespace nuko::test {
namespace {

TEST(UuidTest, VersionFourFromTheSeededSource) {
  // Equal seeds must give equal sequences, so b is drawn once for each draw from a to stay in
  // step.
  Random a(7), b(7);
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    Uuid u = Uuid::random(a);
    EXPECT_EQ(u, Uuid::random(b));
    EXPECT_EQ(u.version(), 4);
    // The top two bits of byte 8 must be 10, which makes its first hex digit, text[19], one of 8,
    // 9, a or b.
    EXPECT_EQ(u.bytes[8] & 0xc0, 0x80);
    std::string text = u.toString();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(LocalTicksTest, CountsHundredNanosecondsFromYearOne) {
  EXPECT_EQ(LocalTicks::fromDateTime(1, 1, 1), 0);
  EXPECT_EQ(LocalTicks::fromDateTime(1, 1, 2), 864'000'000'000LL);
  EXPECT_EQ(LocalTicks::fromDateTime(1970, 1, 1), 621'355'968'000'000'000LL);
  EXPECT_EQ(LocalTicks::fromDateTime(2000, 1, 1), 630'822'816'000'000'000LL);
  EXPECT_EQ(LocalTicks::fromDateTime(2024, 2, 29, 13, 45, 30, 5),
            LocalTicks::fromDateTime(2024, 2, 29) + (13 * 3600 + 45 * 60 + 30) * 10'000'000LL + 5);
}

TEST(LocalTicksTest, NowFollowsTheLocalWallClockOrAFixedValue) {
  int64_t now = LocalTicks::now();
  // Within a day of UTC now, whatever the zone.
  auto utc = std::chrono::system_clock::now().time_since_epoch();
  int64_t utcTicks = 621'355'968'000'000'000LL +
                     std::chrono::duration_cast<std::chrono::nanoseconds>(utc).count() / 100;
  // Local time runs at most 14 hours from UTC.
  EXPECT_LT(std::llabs(now - utcTicks), 14 * 3600 * 10'000'000LL);
  {
    // The fixed value must end with this runtime; the inner scope destroys it before the last
    // check.
    Runtime rt;
    LocalTicks::setFixed(42);
    EXPECT_EQ(LocalTicks::now(), 42);
  }
  EXPECT_NE(LocalTicks::now(), 42);  // a fresh runtime forgets it
}

}  // namespace
}  // namespace nuko::test
