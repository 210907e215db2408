/*
 * Keeps listeners as shared entries, so that a raise in progress notices those removed meanwhile.
 */
#include "story/CurrentFrameChangeEvent.h"

namespace nuko {

void CurrentFrameChangeEvent::join(currentFrameChangeDelegate listener) {
  entries_.push_back(std::make_shared<Entry>(Entry{std::move(listener), false}));
}

void CurrentFrameChangeEvent::leave(const currentFrameChangeDelegate& listener) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if ((*it)->listener == listener) {
      (*it)->left = true;
      // A reverse iterator's base lies one element further on, hence the step before converting.
      entries_.erase(std::next(it).base());
      return;
    }
  }
}

void CurrentFrameChangeEvent::raise(int32_t frame) const {
  if (entries_.empty()) return;
  // The copy shares its entries with the list, so `left` set mid-raise is seen here; new joiners
  // wait for the next raise.
  auto snapshot = entries_;
  for (const auto& e : snapshot) {
    if (e->left || !e->listener.operation) continue;
    if (Component* c = e->listener.object.get()) e->listener.operation(*c, frame);
  }
}

void CurrentFrameChangeEvent::clear() {
  for (auto& e : entries_) e->left = true;
  entries_.clear();
}

}  // namespace nuko
