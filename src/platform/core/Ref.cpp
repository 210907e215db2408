#include "platform/core/Ref.h"

#include <vector>

namespace nuko {

struct SlotTable {
  std::vector<Tracked::Slot> slots;  // slot 0, put in by the first object, is never handed out
  std::vector<uint32_t> free;
  void publish() {
    Tracked::slots_ = slots.data();
    Tracked::slotCount_ = static_cast<uint32_t>(slots.size());
  }
};

namespace {
// One table per thread (runtimes on several threads each have their own
// objects); constant-initialized, so it is there before any object of any
// file and a lookup needs no construction guard.
// (The browser build's standard library cannot build a vector at compile
// time; there the table is made before main, as any global is.)
#if defined(__EMSCRIPTEN__)
thread_local SlotTable gSlots;
#else
constinit thread_local SlotTable gSlots;
#endif
SlotTable& slotTable() {
  return gSlots;
}
}  // namespace

Tracked::Tracked() {
  SlotTable& t = slotTable();
  if (t.slots.empty()) {
    t.slots.emplace_back();
    t.publish();
  }
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    t.publish();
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

}  // namespace nuko
