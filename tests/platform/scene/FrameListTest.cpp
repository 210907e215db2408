// What a frame hook may do to the components after it in the same pass.

#include <gtest/gtest.h>

#include <functional>

#include "platform/TestComponents.h"

namespace nuko::test {
namespace {

// Runs its action from its first frame hook after it was set.
class Mutator : public ComponentOf<Mutator> {
 public:
  // Set by a test between frames. The callable may refer to the test's locals, so it has to run
  // before they go out of scope.
  std::function<void()> action;
  static void describe(ClassBuilder<Mutator>& b) { b.kind("FrameListMutator"); }
  void onFrame() override {
    // The action is moved into a local before it runs, so it stays alive even if the call replaces
    // the member. A moved-from std::function has an unspecified value, hence the explicit reset
    // that makes it run only once.
    if (auto run = std::move(action)) {
      action = nullptr;
      run();
    }
  }
};

// Fixed steps depend on how much time has built up, not on the change under test, so they are left
// out of the comparison.
std::vector<std::string> withoutFixedSteps(const std::vector<std::string>& in) {
  std::vector<std::string> out;
  for (const std::string& s : in) {
    if (!s.ends_with(":fixed")) out.push_back(s);
  }
  return out;
}

TEST(FrameListTest, AHookChangingLaterComponentsTakesEffectAsTheyAreReached) {
  using Journal = std::vector<std::string>;
  struct Case {
    const char* label;
    std::function<void(SceneNode& a, SceneNode& b, Recorder& r)> act;
    Journal thisFrame;
    Journal nextFrame;
  };
  // Disabling, hiding or removing acts at once, so B loses this frame's hook, and switching it
  // back on does not restore it until the next frame. Destroying a node is deferred, so B still
  // gets its frame. An added component is created at once, before its tag is set, hence the
  // question mark, but it waits a frame for its first hook and then runs after B despite its
  // earlier place in the tree.
  const Case cases[] = {
      {"disable it",
       [](SceneNode&, SceneNode&, Recorder& r) { r.setEnabled(false); },
       {"b:deactivated"},
       {}},
      {"disable and enable it",
       [](SceneNode&, SceneNode&, Recorder& r) {
         r.setEnabled(false);
         r.setEnabled(true);
       },
       {"b:deactivated", "b:activated"},
       {"b:frame"}},
      {"hide and show its node",
       [](SceneNode&, SceneNode& b, Recorder&) {
         b.setActive(false);
         b.setActive(true);
       },
       {"b:deactivated", "b:activated"},
       {"b:frame"}},
      {"remove it",
       [](SceneNode&, SceneNode& b, Recorder& r) { b.removeComponent(r); },
       {"b:deactivated"},
       {}},
      {"destroy its node",
       [](SceneNode&, SceneNode& b, Recorder&) { b.destroy(); },
       {"b:frame", "b:deactivated"},
       {}},
      {"add one before it in the tree",
       [](SceneNode& a, SceneNode&, Recorder&) { a.addComponent<Recorder>().tag = "c"; },
       {"?:created", "?:activated", "b:frame"},
       {"c:first", "b:frame", "c:frame"}},
  };
  for (const Case& c : cases) {
    Runtime rt;
    SceneNode& root = rt.createRoot("Root");
    SceneNode& a = root.createChild("A");
    auto& mutator = a.addComponent<Mutator>();
    SceneNode& b = root.createChild("B");
    auto& r = b.addComponent<Recorder>();
    r.tag = "b";
    // Uses up the first-frame hooks, so the frames measured below hold only what the action
    // causes.
    rt.runFrame();
    journal().clear();
    mutator.action = [&] { c.act(a, b, r); };
    rt.runFrame();
    EXPECT_EQ(withoutFixedSteps(journal()), c.thisFrame) << c.label;
    journal().clear();
    rt.runFrame();
    EXPECT_EQ(withoutFixedSteps(journal()), c.nextFrame) << c.label;
    journal().clear();
  }
}

}  // namespace
}  // namespace nuko::test
