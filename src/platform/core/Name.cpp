#include "platform/core/Name.h"

#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace nuko {

namespace {
// One table for the process, since names are compared by id across every
// runtime; runtimes on several threads share it under a lock, and each thread
// keeps its own cache so that the lock is taken only for a name it has not
// seen yet. Stored texts never move (a deque keeps its elements in place).
struct InternTable {
  std::mutex lock;
  std::deque<std::string> texts{std::string{}};  // id 0: the empty name
  std::unordered_map<std::string_view, uint32_t> ids{{std::string_view{}, 0}};
};

InternTable& table() {
  static InternTable t;
  return t;
}

struct ThreadCache {
  std::unordered_map<std::string_view, uint32_t> ids{{std::string_view{}, 0}};
  std::vector<const std::string*> texts;
};

ThreadCache& cache() {
  static thread_local ThreadCache c;
  return c;
}
}  // namespace

Name::Name(std::string_view text) {
  ThreadCache& c = cache();
  if (auto it = c.ids.find(text); it != c.ids.end()) {
    id_ = it->second;
    return;
  }
  InternTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  if (auto it = t.ids.find(text); it != t.ids.end()) {
    id_ = it->second;
  } else {
    id_ = static_cast<uint32_t>(t.texts.size());
    const std::string& stored = t.texts.emplace_back(text);
    t.ids.emplace(stored, id_);
  }
  c.ids.emplace(std::string_view(t.texts[id_]), id_);
}

const std::string& Name::str() const {
  ThreadCache& c = cache();
  if (id_ < c.texts.size() && c.texts[id_]) return *c.texts[id_];
  InternTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  if (c.texts.size() <= id_) c.texts.resize(t.texts.size(), nullptr);
  c.texts[id_] = &t.texts[id_];
  return *c.texts[id_];
}

uint32_t Name::count() {
  InternTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  return static_cast<uint32_t>(t.texts.size() - 1);
}

}  // namespace nuko
