#pragma once

#include <cstdint>
#include <type_traits>

namespace nuko {

// Base of everything a Ref can point at (nodes and components). Each live
// object owns a slot in its thread's table (one per thread, as each thread's
// runtime has its own objects); the slot's generation changes when the object
// goes, so a Ref to it reads as empty from then on. A Ref and its object stay
// on the thread that made the object.
class Tracked {
 public:
  Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked();

  uint32_t trackSlot() const { return slot_; }
  uint32_t trackGeneration() const;

  // Inline: a tween step or a call by name looks up a Ref each time.
  static Tracked* lookup(uint32_t slot, uint32_t generation) {
    if (slot >= slotCount_) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.object : nullptr;
  }

 private:
  struct Slot {
    Tracked* object = nullptr;
    uint32_t generation = 1;
  };
  friend struct SlotTable;
  // A view of this thread's table (Ref.cpp), refreshed whenever it grows.
  static inline constinit thread_local const Slot* slots_ = nullptr;
  static inline constinit thread_local uint32_t slotCount_ = 0;

  uint32_t slot_;
};

// A weak reference to a node or component: empty once the object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* object) {        // NOLINT: a pointer converts to a reference to it
    if (object) {
      slot_ = object->trackSlot();
      generation_ = object->trackGeneration();
    }
  }
  Ref(T& object) : Ref(&object) {}  // NOLINT
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Tracked::lookup(slot_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { slot_ = generation_ = 0; }

  friend bool operator==(const Ref& a, const Ref& b) {
    return a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace nuko
