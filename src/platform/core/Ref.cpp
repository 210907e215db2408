#include "platform/core/Ref.h"

#include <vector>

namespace nuko {

namespace {
struct Slot {
  Tracked* object = nullptr;
  uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
  std::vector<uint32_t> free;
};
SlotTable& slotTable() {
  static thread_local SlotTable t;
  return t;
}
}  // namespace

Tracked::Tracked() {
  SlotTable& t = slotTable();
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
