#include "platform/core/Name.h"

#include <deque>
#include <unordered_map>

namespace nuko {

namespace {
struct InternTable {
  std::deque<std::string> texts{std::string{}};  // id 0: the empty name
  std::unordered_map<std::string_view, uint32_t> ids{{std::string_view{}, 0}};
};

InternTable& table() {
  static InternTable t;
  return t;
}
}  // namespace

Name::Name(std::string_view text) {
  InternTable& t = table();
  if (auto it = t.ids.find(text); it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  id_ = static_cast<uint32_t>(t.texts.size());
  const std::string& stored = t.texts.emplace_back(text);
  t.ids.emplace(stored, id_);
}

const std::string& Name::str() const {
  return table().texts[id_];
}

uint32_t Name::count() {
  return static_cast<uint32_t>(table().texts.size() - 1);
}

}  // namespace nuko
