#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/AddressSanitizer.h"

namespace nuko {

// Storage for the components of one kind on one thread: fixed slots in
// 64 KiB slabs. The frame lists visit components in attach order; kept side
// by side instead of between their nodes, a frame of many nodes streams
// through memory rather than missing the cache at every hook.
//
// Components belong to the thread that made them (their weak-reference slots
// do too), so a pool needs no lock. A slab outlives its pool while it holds
// objects: objects freed after the thread's pools are gone (a runtime kept in
// a thread-local object) still return their slots, and the last one frees
// the slab.
class ComponentPool {
 public:
  // Under the address sanitizer components come from the general heap, whose
  // quarantine catches a use after free long after the object went.
  static constexpr bool kInUse = !kAddressSanitizer;
  // Larger objects come from the general heap: a slab would hold too few.
  static constexpr size_t kMaxObjectBytes = 1024;

  explicit ComponentPool(size_t objectBytes);
  ~ComponentPool();
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  // The bytes of one slot: objects of up to a cache line take a power of two
  // so that none straddles two lines; larger ones a multiple of 16.
  static constexpr size_t slotBytes(size_t objectBytes) {
    size_t slot = 16;
    if (objectBytes <= 64) {
      while (slot < objectBytes) slot *= 2;
      return slot;
    }
    return (objectBytes + 15) / 16 * 16;
  }

  size_t slotBytes() const { return slot_; }
  // Slabs held now, full or not.
  size_t slabCount() const { return slabs_.size(); }
  // Slabs taken from the heap on this thread and not yet given back, those of
  // pools that are gone included.
  static size_t slabsOnThread();

  void* allocate();
  // Returns a slot handed out by any pool of this thread, alive or gone.
  static void release(void* p);

 private:
  struct Slab;
  struct FreeSlot {
    FreeSlot* next;
  };

  Slab* addSlab();
  static void freeSlab(Slab& s);
  void linkRoom(Slab& s);
  void unlinkRoom(Slab& s);
  void dropSlab(Slab& s);

  size_t slot_;
  Slab* room_ = nullptr;  // slabs with a free slot, most recently freed first
  size_t roomCount_ = 0;
  std::vector<Slab*> slabs_;
};

// The pool of one component kind on the calling thread.
template <class T>
ComponentPool& componentPoolOf() {
  static thread_local ComponentPool pool(sizeof(T));
  return pool;
}

}  // namespace nuko
