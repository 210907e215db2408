#include "platform/core/Ref.h"

#include <vector>

namespace nuko {

namespace {
struct Slot {
  Tracked* object = nullptr;
  uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots;  // slot 0, put in by the first object, is never handed out
  std::vector<uint32_t> free;
};
// One table per thread (runtimes on several threads each have their own
// objects); constant-initialized, so it is there before any object of any
// file and a lookup needs no construction guard.
constinit thread_local SlotTable gSlots;
SlotTable& slotTable() {
  return gSlots;
}
}  // namespace

Tracked::Tracked() {
  SlotTable& t = slotTable();
  if (t.slots.empty()) t.slots.emplace_back();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot_].object = this;
}

Tracked::~Tracked() {
  SlotTable& t = slotTable();
  Slot& s = t.slots[slot_];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(slot_);
}

uint32_t Tracked::trackGeneration() const {
  return slotTable().slots[slot_].generation;
}

Tracked* Tracked::lookup(uint32_t slot, uint32_t generation) {
  SlotTable& t = slotTable();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

}  // namespace nuko
