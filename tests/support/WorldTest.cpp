// The test world's look-ups: what is missing ends the test with a failure at
// the line that asked, and the test goes no further.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/TextLabel.h"
#include "support/World.h"

namespace nuko::test {
namespace {

// Runs each failing look-up of World under a fake gtest reporter, so the fatal failure lands in an
// array instead of ending this test, then checks that TestStopped was thrown and that the failure
// names the asking file and line. Each table row stays on one source line, because __LINE__ has to
// equal the line that the default source_location takes at the call. A second test compares what
// is found by address.
TEST(TestWorld, WhatIsMissingStopsTheTestAtTheLineThatAskedForIt) {
  World world;
  world.start().createRoot("Here");
  struct Case {
    const char* what;
    int line;
    std::function<void()> ask;
    const char* message;
  };
  const Case cases[] = {
      {"a node", __LINE__, [&] { world.node("Here/Nowhere"); }, "no node \"Here/Nowhere\""},
      {"a component", __LINE__, [&] { world.get<TextLabel>("Here"); }, "no TextLabel on \"Here\""},
      {"a script", __LINE__, [&] { world.play("soon tap Here"); }, "test:1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::TestPartResultArray failures;
    // Declared outside the reporter's scope, since the checks below must run once the reporter is
    // gone and failures reach the real one again.
    bool stopped = false;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      try {
        c.ask();
      } catch (const TestStopped&) {
        stopped = true;
      }
    }
    EXPECT_TRUE(stopped);
    // An assertion rather than an expectation, because the next line reads entry 0.
    ASSERT_EQ(failures.size(), 1);
    const ::testing::TestPartResult& f = failures.GetTestPartResult(0);
    EXPECT_TRUE(f.fatally_failed());
    EXPECT_STREQ(f.file_name(), __FILE__);
    EXPECT_EQ(f.line_number(), c.line);
    EXPECT_NE(std::string(f.message()).find(c.message), std::string::npos) << f.message();
  }
}

TEST(TestWorld, WhatIsThereIsFound) {
  World world;
  SceneNode& here = world.start().createRoot("Here");
  auto& label = here.createChild("Label").addComponent<TextLabel>();
  EXPECT_EQ(&world.node("Here"), &here);
  EXPECT_EQ(&world.get<TextLabel>("Here/Label"), &label);
}

}  // namespace
}  // namespace nuko::test
