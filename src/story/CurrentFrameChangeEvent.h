#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace nuko {

// A listener of the frame camera's frame-change event: one object and one of
// its operations. Two delegates are equal when both name the same object and
// the same operation, so a listener can leave with a delegate made anew.
struct currentFrameChangeDelegate {
  using Operation = void (*)(Component&, int32_t);

  Ref<Component> object;
  Operation operation = nullptr;

  // The delegate of `F` (a member taking the frame number) on `target`.
  template <auto F, class C>
  static currentFrameChangeDelegate of(C& target) {
    return {Ref<Component>(static_cast<Component*>(&target)), &call<F, C>};
  }

  friend bool operator==(const currentFrameChangeDelegate& a, const currentFrameChangeDelegate& b) {
    return a.object == b.object && a.operation == b.operation;
  }

 private:
  // One function per operation, so equal operations have equal addresses.
  template <auto F, class C>
  static void call(Component& c, int32_t frame) {
    (static_cast<C&>(c).*F)(frame);
  }
};

// An event of delegates, called in joining order. A listener may join or
// leave while the event runs: each raise walks a copy, and an entry that has
// left is skipped. Delegates whose object is gone are skipped too.
class CurrentFrameChangeEvent {
 public:
  void join(currentFrameChangeDelegate listener);
  // Removes the last joined entry equal to `listener`; none: nothing.
  void leave(const currentFrameChangeDelegate& listener);
  void raise(int32_t frame) const;
  void clear();
  size_t listenerCount() const { return entries_.size(); }

 private:
  struct Entry {
    currentFrameChangeDelegate listener;
    bool left = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace nuko
