#include "platform/scene/ComponentPool.h"

#include <algorithm>
#include <new>

#ifdef NUKO_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace nuko {

namespace {
// Free and never used slots are out of bounds for the address sanitizer, so
// a use after free inside a slab is still caught.
void poison([[maybe_unused]] void* p, [[maybe_unused]] size_t bytes) {
#ifdef NUKO_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(p, bytes);
#endif
}
void unpoison([[maybe_unused]] void* p, [[maybe_unused]] size_t bytes) {
#ifdef NUKO_ADDRESS_SANITIZER
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
}
}  // namespace

struct ComponentPool::Slab {
  ComponentPool* owner;  // null once the pool is gone
  Slab* prev;            // in the owner's list of slabs with room
  Slab* next;
  FreeSlot* free;  // slots given back
  char* unused;    // the first slot never handed out
  uint32_t live;
  uint32_t slot;
  bool listed;
};

namespace {
// Slabs are aligned to their size, so a slot finds its slab's header.
// Smaller slabs (16 KiB) sit in the heap among the nodes' allocations and
// made a frame of 100k nodes about 1.5x slower.
constexpr size_t kSlabBytes = 64 * 1024;
// Slots start one cache line into the slab, after its header.
constexpr size_t kHeaderBytes = 64;
constinit thread_local size_t gSlabsOnThread = 0;
}  // namespace

size_t ComponentPool::slabsOnThread() {
  return gSlabsOnThread;
}

void ComponentPool::freeSlab(Slab& s) {
  ::operator delete(static_cast<void*>(&s), std::align_val_t(kSlabBytes));
  --gSlabsOnThread;
}

ComponentPool::ComponentPool(size_t objectBytes) : slot_(slotBytes(objectBytes)) {
  static_assert(sizeof(Slab) <= kHeaderBytes);
}

ComponentPool::~ComponentPool() {
  for (Slab* s : slabs_) {
    if (s->live == 0) {
      freeSlab(*s);
    } else {
      s->owner = nullptr;  // its last object frees it
    }
  }
}

ComponentPool::Slab* ComponentPool::addSlab() {
  void* mem = ::operator new(kSlabBytes, std::align_val_t(kSlabBytes));
  ++gSlabsOnThread;
  auto* s = static_cast<Slab*>(mem);
  char* base = static_cast<char*>(mem);
  *s = Slab{this, nullptr, nullptr, nullptr, base + kHeaderBytes, 0, static_cast<uint32_t>(slot_),
            false};
  poison(base + kHeaderBytes, kSlabBytes - kHeaderBytes);
  slabs_.push_back(s);
  linkRoom(*s);
  return s;
}

void ComponentPool::linkRoom(Slab& s) {
  s.prev = nullptr;
  s.next = room_;
  if (room_) room_->prev = &s;
  room_ = &s;
  s.listed = true;
  ++roomCount_;
}

void ComponentPool::unlinkRoom(Slab& s) {
  if (s.prev) {
    s.prev->next = s.next;
  } else {
    room_ = s.next;
  }
  if (s.next) s.next->prev = s.prev;
  s.prev = s.next = nullptr;
  s.listed = false;
  --roomCount_;
}

void ComponentPool::dropSlab(Slab& s) {
  if (s.listed) unlinkRoom(s);
  slabs_.erase(std::find(slabs_.begin(), slabs_.end(), &s));
  freeSlab(s);
}

void* ComponentPool::allocate() {
  Slab* s = room_ ? room_ : addSlab();
  void* p;
  if (s->free) {
    p = s->free;
    unpoison(p, slot_);
    s->free = s->free->next;
  } else {
    p = s->unused;
    unpoison(p, slot_);
    s->unused += slot_;
  }
  ++s->live;
  const char* end = reinterpret_cast<const char*>(s) + kSlabBytes;
  if (!s->free && static_cast<size_t>(end - s->unused) < slot_) unlinkRoom(*s);
  return p;
}

void ComponentPool::release(void* p) {
  if (!p) return;
  auto* s = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{kSlabBytes} - 1));
  auto* f = static_cast<FreeSlot*>(p);
  f->next = s->free;
  s->free = f;
  poison(p, s->slot);
  --s->live;
  ComponentPool* pool = s->owner;
  if (!pool) {
    if (s->live == 0) freeSlab(*s);
    return;
  }
  if (!s->listed) pool->linkRoom(*s);
  // An empty slab goes back to the heap unless it is the only one with room
  // (a kind made and dropped in turn would otherwise take one each time).
  if (s->live == 0 && pool->roomCount_ > 1) pool->dropSlab(*s);
}

}  // namespace nuko
