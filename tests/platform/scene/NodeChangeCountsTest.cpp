#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/TestComponents.h"
#include "platform/scene/NodeChangeCounts.h"

namespace nuko::test {
namespace {

// A root "A" in the world with a Recorder, its child "Kid" and grandchild.
struct Tree {
  Runtime rt;
  SceneNode& a = rt.createRoot("A");
  SceneNode& kid = a.createChild("Kid");
  SceneNode& grandkid = kid.createChild("Grandkid");
  Recorder& recorder = a.addComponent<Recorder>();
};

struct CountCase {
  std::string name;
  std::function<void(Tree&)> before;  // not counted
  std::function<void(Tree&)> change;
  uint64_t deactivations;
  uint64_t componentChanges;
};

class NodeChangeCountsTest : public ::testing::TestWithParam<CountCase> {};

// Every way a node stops being live in the world counts once per node, and
// every change of a node's components counts with its version: the counts
// stay the same only while what a caller saw of the nodes still holds.
TEST_P(NodeChangeCountsTest, CountsEachNodeThatStopsBeingLiveAndEachComponentChange) {
  Tree tree;
  if (GetParam().before) GetParam().before(tree);
  const uint64_t deactivations = NodeChangeCounts::deactivations();
  const uint64_t componentChanges = NodeChangeCounts::componentChanges();
  const uint32_t version = tree.a.componentsVersion();

  GetParam().change(tree);

  EXPECT_EQ(NodeChangeCounts::deactivations() - deactivations, GetParam().deactivations);
  EXPECT_EQ(NodeChangeCounts::componentChanges() - componentChanges, GetParam().componentChanges);
  EXPECT_EQ(tree.a.componentsVersion() != version, GetParam().componentChanges > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NodeChangeCountsTest,
    ::testing::Values(CountCase{"DeactivatingARootCountsEveryNodeBelow", nullptr,
                                [](Tree& t) { t.a.setActive(false); }, 3, 0},
                      CountCase{"NodesAlreadyInactiveAreNotCountedAgain",
                                [](Tree& t) { t.kid.setActive(false); },
                                [](Tree& t) { t.a.setActive(false); }, 1, 0},
                      CountCase{"ActivatingCountsNothing", [](Tree& t) { t.a.setActive(false); },
                                [](Tree& t) { t.a.setActive(true); }, 0, 0},
                      CountCase{"ADestroyedNodeLeavesTheWorldWithItsChild", nullptr,
                                [](Tree& t) {
                                  t.kid.destroy();
                                  t.rt.runFrame();
                                },
                                2, 0},
                      CountCase{"AddingAComponentCountsOnce", nullptr,
                                [](Tree& t) { t.a.addComponent<Recorder>(); }, 0, 1},
                      CountCase{"RemovingOneCountsItsMarkAndItsRemoval", nullptr,
                                [](Tree& t) {
                                  t.a.removeComponent(t.recorder);
                                  t.rt.runFrame();
                                },
                                0, 2}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace nuko::test
