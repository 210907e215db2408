/*
 * Checks calling component operations by their registered name on a node: which components answer,
 * how values are fitted to parameters, and what happens when a callee destroys its node or removes
 * a component during the broadcast. The components here register operations in describe() and
 * write to a journal shared by the whole program, so the tests clear it before the call they
 * measure. Destruction is checked both for nodes inside a Runtime, where it waits for the frame to
 * end, and for nodes outside one, where it waits for the outermost call to return.
 */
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
  // Adds both arguments to the counter, so one number shows that each arrived: 2 and 3 give 5.
  void Pair(int32_t a, float b) { calls += a + static_cast<int>(b); }
};

class CallByNameTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  Runtime rt;
};

TEST_F(CallByNameTest, BroadcastsToEveryComponentInAttachOrder) {
  SceneNode& n = rt.createRoot("N");
  n.addComponent<Recorder>().tag = "r";
  n.addComponent<Echo>();
  // Attaching a component to a live node already journals its creation and activation, so those
  // entries are dropped before the call.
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
  // The cases run in order on one Recorder, and the checks after the loop depend on that. The
  // float 2.5 is overwritten by 3, Count with 4 followed by Hit brings the hits to 5, and the two
  // refused calls leave no trace in the text or the count.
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
    // Cleared for each case, so the error count belongs to this call alone.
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
  // Unlike a surplus argument, which is dropped, a missing one is an error: the operation is not
  // run with a default value.
  n.callByName("SetFloat");
  EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
  EXPECT_FLOAT_EQ(r.lastFloat, 0);
}

TEST_F(CallByNameTest, TwoArgumentOperationsTakeBoth) {
  SceneNode& n = rt.createRoot("N");
  auto& e = n.addComponent<Echo>();
  // The second value is an integer although Pair takes a float there; it is widened as in the
  // single-argument case.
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
  // Attached after SelfDestruct, so it is reached only if the broadcast goes on once the node has
  // been marked for destruction.
  auto& r = n.addComponent<Recorder>();
  n.callByName("Hit");
  EXPECT_EQ(r.hits, 1) << "destruction is deferred to the end of the frame";
  rt.runFrame();
  EXPECT_TRUE(rt.roots().empty());
}

// Destroys its node from an operation, at once or from a call by name made
// inside the operation.
class Destroyer : public ComponentOf<Destroyer> {
 public:
  bool nested = false;
  // Must point to a live bool before a nested Hit, which writes through it.
  bool* aliveAfterInnerCall = nullptr;
  static void describe(ClassBuilder<Destroyer>& b) {
    b.kind("Destroyer");
    b.method<&Destroyer::Hit>("Hit");
    b.method<&Destroyer::Doom>("Doom");
  }
  void Hit() {
    if (!nested) {
      node().destroy();
      return;
    }
    // The Ref turns false when the node is gone, so it can tell whether the inner call freed the
    // node while the outer broadcast was still using it.
    Ref<SceneNode> self(&node());
    node().callByName("Doom");
    *aliveAfterInnerCall = static_cast<bool>(self);
  }
  void Doom() { node().destroy(); }
};

TEST_F(CallByNameTest, NodeDestroyedByItsOwnCallGoesOnceTheOutermostCallIsOver) {
  struct Case {
    const char* label;
    bool inWorld;
    bool second;  // a Recorder after the Destroyer
    bool nested;
  };
  const Case cases[] = {
      {"alone, out of the world", false, false, false},
      {"with another, out of the world", false, true, false},
      {"from an inner call, out of the world", false, true, true},
      {"alone, in the world", true, false, false},
      {"from an inner call, in the world", true, true, true},
  };
  for (const Case& c : cases) {
    journal().clear();
    // This node belongs to no Runtime, so no frame end will ever clean up its children.
    auto loose = std::make_unique<SceneNode>("Loose");
    SceneNode& parent = c.inWorld ? rt.createRoot("World") : *loose;
    SceneNode& kid = parent.createChild("Kid");
    auto& d = kid.addComponent<Destroyer>();
    bool aliveAfterInnerCall = false;
    d.nested = c.nested;
    d.aliveAfterInnerCall = &aliveAfterInnerCall;
    if (c.second) kid.addComponent<Recorder>().tag = "second";
    journal().clear();
    Ref<SceneNode> ref(&kid);
    EXPECT_TRUE(kid.callByName("Hit")) << c.label;
    if (c.second) {
      EXPECT_EQ(journal(), std::vector<std::string>{"second:Hit"})
          << c.label << ": the broadcast goes on";
    }
    // The flag starts false and is written only by a nested Hit, so it must be true exactly in the
    // nested cases: the inner call returning must not free the node.
    EXPECT_EQ(aliveAfterInnerCall, c.nested) << c.label;
    // Outside a world the node is already gone here, because the outermost call has returned.
    // Inside one it lives until the frame below.
    EXPECT_EQ(static_cast<bool>(ref), c.inWorld) << c.label;
    rt.runFrame();
    EXPECT_FALSE(ref) << c.label;
    EXPECT_EQ(parent.childCount(), 0u) << c.label;
    // The fixture's Runtime is shared by all the cases, so this root is taken out before the next
    // one adds its own.
    if (c.inWorld) parent.destroy();
    rt.runFrame();
  }
}

TEST_F(CallByNameTest, ComponentRemovedOutOfTheWorldDuringABroadcastGoesAfterIt) {
  class Remover : public ComponentOf<Remover> {
   public:
    bool self = false;
    static void describe(ClassBuilder<Remover>& b) {
      b.kind("Remover");
      b.method<&Remover::Hit>("Hit");
    }
    void Hit() {
      // With self false this picks the Recorder tagged first, which the broadcast has not reached
      // yet; with self true the component removes itself while its own operation is running.
      node().removeComponent(self ? static_cast<Component&>(*this)
                                  : *node().getComponent<Recorder>());
    }
  };
  for (bool self : {true, false}) {
    SceneNode loose("Loose");
    auto& remover = loose.addComponent<Remover>();
    remover.self = self;
    auto& first = loose.addComponent<Recorder>();
    first.tag = "first";
    loose.addComponent<Recorder>().tag = "second";
    Ref<Component> removed(self ? static_cast<Component*>(&remover) : &first);
    journal().clear();
    EXPECT_TRUE(loose.callByName("Hit"));
    EXPECT_FALSE(removed) << "self " << self;
    // Three components were attached and one was removed.
    EXPECT_EQ(loose.components().size(), 2u) << "self " << self;
    // A removed component is passed by; the others are all called.
    const std::vector<std::string> called =
        self ? std::vector<std::string>{"first:Hit", "second:Hit"}
             : std::vector<std::string>{"second:Hit"};
    EXPECT_EQ(journal(), called) << "self " << self;
  }
}

}  // namespace
}  // namespace nuko::test
