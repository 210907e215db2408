#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "platform/TestComponents.h"
#include "platform/scene/ComponentPool.h"

namespace nuko::test {
namespace {

TEST(ComponentPoolTest, SlotsUpToACacheLineNeverStraddleTwoLines) {
  struct Case {
    size_t object;
    size_t slot;
  };
  const Case cases[] = {{1, 16},  {16, 16}, {17, 32}, {33, 64},
                        {56, 64}, {64, 64}, {65, 80}, {200, 208}};
  for (const Case& c : cases) {
    EXPECT_EQ(ComponentPool::slotBytes(c.object), c.slot) << c.object;
    ComponentPool pool(c.object);
    void* p = pool.allocate();
    auto at = reinterpret_cast<uintptr_t>(p);
    EXPECT_EQ(at % 16, 0u) << c.object;
    if (c.slot <= 64) {
      EXPECT_EQ(at / 64, (at + c.slot - 1) / 64) << c.object;
    }
    ComponentPool::release(p);
  }
}

TEST(ComponentPoolTest, ObjectsMadeInTurnLieSideBySideAndNeverOverlap) {
  ComponentPool pool(56);
  constexpr size_t kCount = 3000;  // a few slabs
  std::vector<unsigned char*> made;
  for (size_t i = 0; i < kCount; ++i) {
    auto* p = static_cast<unsigned char*>(pool.allocate());
    std::memset(p, static_cast<int>(i & 0xff), 56);
    made.push_back(p);
  }
  size_t adjacent = 0;
  for (size_t i = 1; i < kCount; ++i) adjacent += made[i] == made[i - 1] + pool.slotBytes();
  EXPECT_GE(adjacent, kCount - pool.slabCount());
  for (size_t i = 0; i < kCount; ++i) {
    for (size_t b = 0; b < 56; ++b) ASSERT_EQ(made[i][b], i & 0xff) << i;
  }
  EXPECT_EQ(std::set<unsigned char*>(made.begin(), made.end()).size(), kCount);
  for (unsigned char* p : made) ComponentPool::release(p);
}

TEST(ComponentPoolTest, FreedSlotsAreReusedAndEmptySlabsGoBackButOne) {
  ComponentPool pool(64);
  std::vector<void*> made;
  for (int i = 0; i < 5000; ++i) made.push_back(pool.allocate());
  EXPECT_GE(pool.slabCount(), 4u);
  void* reused = made[1234];
  ComponentPool::release(reused);
  EXPECT_EQ(pool.allocate(), reused);
  for (void* p : made) ComponentPool::release(p);
  EXPECT_EQ(pool.slabCount(), 1u);
  // Made and dropped in turn, a kind keeps its one slab.
  for (int i = 0; i < 100; ++i) ComponentPool::release(pool.allocate());
  EXPECT_EQ(pool.slabCount(), 1u);
}

TEST(ComponentPoolTest, ObjectsMayOutliveTheirPool) {
  const size_t before = ComponentPool::slabsOnThread();
  auto pool = std::make_unique<ComponentPool>(40);
  std::vector<void*> made;
  for (int i = 0; i < 2000; ++i) made.push_back(pool->allocate());
  void* spare = pool->allocate();
  ComponentPool::release(spare);
  const size_t held = pool->slabCount();
  ASSERT_GT(held, 1u);
  pool.reset();
  // Every slab stays while it holds objects, and the objects stay usable (the
  // sanitizer build also sees a write into freed memory).
  EXPECT_EQ(ComponentPool::slabsOnThread(), before + held);
  for (void* p : made) std::memset(p, 0x5a, 40);
  // The last object of each slab frees it: with one object left, only its
  // slab is held; with none, no slab is.
  for (size_t i = 0; i + 1 < made.size(); ++i) ComponentPool::release(made[i]);
  EXPECT_EQ(ComponentPool::slabsOnThread(), before + 1);
  ComponentPool::release(made.back());
  EXPECT_EQ(ComponentPool::slabsOnThread(), before);
}

// Same layout as Recorder but its own kind, so these tests see a fresh pool.
class Bead : public ComponentOf<Bead> {
 public:
  int64_t value = 0;
  static void describe(ClassBuilder<Bead>& b) { b.kind("PoolTestBead"); }
};
class BigBead : public Bead {
 public:
  char payload[200] = {};
};
class AlignedBead : public ComponentOf<AlignedBead> {
 public:
  alignas(64) float lanes[16] = {};
  static void describe(ClassBuilder<AlignedBead>& b) { b.kind("PoolTestAlignedBead"); }
};

TEST(ComponentPoolTest, ComponentsOfAKindComeFromItsPool) {
  if (!ComponentPool::kInUse) GTEST_SKIP() << "components come from the heap in this build";
  Runtime rt;
  SceneNode& root = rt.createRoot("Root");
  std::vector<Bead*> beads;
  for (int i = 0; i < 50; ++i) {
    SceneNode& n = root.createChild("N");
    n.addComponent<Recorder>();
    beads.push_back(&n.addComponent<Bead>());
  }
  // In one run of slots (in either order: slots freed by an earlier run
  // come back last freed first), with nodes and other kinds elsewhere.
  std::vector<uintptr_t> at;
  for (Bead* b : beads) at.push_back(reinterpret_cast<uintptr_t>(b));
  std::sort(at.begin(), at.end());
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_EQ(at[i] - at[i - 1], ComponentPool::slotBytes(sizeof(Bead))) << i;
  }
}

TEST(ComponentPoolTest, KindsOfAnotherSizeOrAlignmentAreMadeAndFreedWhole) {
  Runtime rt;
  SceneNode& n = rt.createRoot("N");
  auto& big = static_cast<BigBead&>(n.addComponent(std::make_unique<BigBead>()));
  big.payload[199] = 7;
  auto& aligned = n.addComponent<AlignedBead>();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned.lanes) % 64, 0u);
  Ref<Component> bigRef(&big);
  Ref<Component> alignedRef(&aligned);
  n.removeComponent(big);
  n.removeComponent(aligned);
  rt.runFrame();
  EXPECT_FALSE(bigRef);
  EXPECT_FALSE(alignedRef);
}

}  // namespace
}  // namespace nuko::test
