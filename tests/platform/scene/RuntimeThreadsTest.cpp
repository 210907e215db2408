// Runtimes on several threads at once: each thread has its own current
// runtime and class-wide state, while interned names are shared.

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/LocalTicks.h"
#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/scene/Runtime.h"

namespace nuko::test {
namespace {

TEST(RuntimeThreads, EachThreadHasItsOwnCurrentRuntimeAndState) {
  Runtime outer;
  LocalTicks::setFixed(42);
  std::vector<std::thread> threads;
  std::vector<int> ok(4, 0);
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([i, &ok] {
      Runtime rt;
      bool current = &Runtime::current() == &rt;
      // A fixed clock set on another thread is not seen here.
      bool ownTicks = LocalTicks::now() != 42;
      SceneNode& node = rt.createRoot("Thread" + std::to_string(i));
      Ref<SceneNode> ref(&node);
      bool refResolves = ref.get() == &node;
      Name shared("shared across threads");
      bool sameText = shared.str() == "shared across threads";
      ok[static_cast<size_t>(i)] = current && ownTicks && refResolves && sameText;
    });
  }
  for (auto& t : threads) t.join();
  for (int v : ok) EXPECT_EQ(v, 1);
  EXPECT_EQ(&Runtime::current(), &outer);
  EXPECT_EQ(LocalTicks::now(), 42);
  LocalTicks::setFixed(std::nullopt);
  EXPECT_EQ(Name("shared across threads"), Name(std::string("shared across threads")));
}

TEST(RuntimeThreads, AThreadWithoutARuntimeHasNoCurrentOne) {
  Runtime outer;
  Runtime* seen = &outer;
  std::thread([&] { seen = Runtime::currentOrNull(); }).join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(Runtime::currentOrNull(), &outer);
}

// Reaching for the current runtime where there is none stops the process with
// the fault named, rather than quietly making a runtime on default folders.
TEST(RuntimeThreadsDeathTest, CurrentOnAThreadWithoutARuntimeAborts) {
  // The child runs the test afresh rather than fork a process with threads.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Runtime outer;
  EXPECT_DEATH(std::thread([] { (void)Runtime::current(); }).join(),
               "Runtime::current\\(\\) called on a thread that has no runtime");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(RuntimeThreads, NamesMadeOnDifferentThreadsAreOneName) {
  Name fromThread;
  std::thread([&] { fromThread = Name("made on a worker"); }).join();
  EXPECT_EQ(fromThread, Name("made on a worker"));
  EXPECT_EQ(fromThread.str(), "made on a worker");
}

}  // namespace
}  // namespace nuko::test
