#include <gtest/gtest.h>

#include "platform/TestComponents.h"

namespace nuko::test {
namespace {

// A second kind answering some of the same names, to see broadcasts.
class Echo : public ComponentOf<Echo> {
 public:
  int calls = 0;
  static void describe(ClassBuilder<Echo>& b) {
    b.kind("Echo");
    b.method<&Echo::Hit>("Hit");
    b.method<&Echo::Pair>("Pair");
  }
  void Hit() {
    ++calls;
    journal().push_back("echo:Hit");
  }
  void Pair(int32_t a, float b) { calls += a + static_cast<int>(b); }
};
const bool kEchoRegistered = registerKind<Echo>();

class CallByNameTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  Runtime rt;
};

TEST_F(CallByNameTest, BroadcastsToEveryComponentInAttachOrder) {
  SceneNode& n = rt.createRoot("N");
  n.addComponent<Recorder>().tag = "r";
  n.addComponent<Echo>();
  journal().clear();
  EXPECT_TRUE(n.callByName("Hit"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:Hit", "echo:Hit"}));
}

TEST_F(CallByNameTest, ArgumentsFillParametersOrAreReportedAndSkipped) {
  SceneNode& n = rt.createRoot("N");
  auto& r = n.addComponent<Recorder>();
  struct Case {
    const char* method;
    Value arg;
    bool logged;
  };
  const Case cases[] = {
      {"SetFloat", Value(2.5f), false},
      {"SetFloat", Value(int32_t{3}), false},  // whole numbers widen to float
      {"SetText", Value("hello"), false},
      {"Count", Value(int32_t{4}), false},
      {"Count", Value(1.5f), true},  // no narrowing
      {"SetText", Value(true), true},
      {"Hit", Value(int32_t{9}), false},  // a parameterless operation drops the argument
  };
  for (const Case& c : cases) {
    rt.log().clear();
    n.callByName(c.method, c.arg);
    EXPECT_EQ(rt.log().count(LogLevel::Error), c.logged ? 1u : 0u)
        << c.method << " " << c.arg.describe();
  }
  EXPECT_FLOAT_EQ(r.lastFloat, 3.0f);
  EXPECT_EQ(r.lastText, "hello");
  EXPECT_EQ(r.hits, 5);
}

TEST_F(CallByNameTest, UnknownNameDoesNothingAndLogsNothing) {
  SceneNode& n = rt.createRoot("N");
  n.addComponent<Recorder>();
  EXPECT_FALSE(n.callByName("NoSuchThing", Value(1)));
  EXPECT_EQ(rt.log().entries().size(), 0u);
}

TEST_F(CallByNameTest, MissingArgumentIsAMismatch) {
  SceneNode& n = rt.createRoot("N");
  auto& r = n.addComponent<Recorder>();
  n.callByName("SetFloat");
  EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
  EXPECT_FLOAT_EQ(r.lastFloat, 0);
}

TEST_F(CallByNameTest, TwoArgumentOperationsTakeBoth) {
  SceneNode& n = rt.createRoot("N");
  auto& e = n.addComponent<Echo>();
  const Value args[] = {Value(int32_t{2}), Value(int32_t{3})};
  EXPECT_TRUE(n.callByName("Pair", std::span<const Value>(args)));
  EXPECT_EQ(e.calls, 5);
}

TEST_F(CallByNameTest, CalleeMayDestroyItsNodeDuringTheBroadcast) {
  class SelfDestruct : public ComponentOf<SelfDestruct> {
   public:
    static void describe(ClassBuilder<SelfDestruct>& b) {
      b.kind("SelfDestruct");
      b.method<&SelfDestruct::Hit>("Hit");
    }
    void Hit() { node().destroy(); }
  };
  SceneNode& n = rt.createRoot("N");
  n.addComponent<SelfDestruct>();
  auto& r = n.addComponent<Recorder>();
  n.callByName("Hit");
  EXPECT_EQ(r.hits, 1) << "destruction is deferred to the end of the frame";
  rt.runFrame();
  EXPECT_TRUE(rt.roots().empty());
}

}  // namespace
}  // namespace nuko::test
