/*
 * Keeps track of where a load is in the JSON and the node tree, and turns failures into an error
 * text and, if one is attached, report entries. Scopes push and pop the path parts while reading,
 * and the messages are built from those stacks at the moment of failure. Work that needs the
 * finished tree is queued with its position and run later. The field and value readers below
 * report through the same context.
 */
#include "platform/scene/LoadContext.h"

#include <algorithm>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

// Fixups run after the scopes are gone, so the saved pointer stands in for the stack. Otherwise
// the parts are joined: "nodes", "0", "a/b" give /nodes/0/a~1b.
std::string LoadContext::pointer() const {
  if (inFixup_) return fixedPointer_;
  std::string p;
  for (const auto& part : path_) {
    p += '/';
    // JSON pointer escapes.
    for (char ch : part) {
      // Escaping character by character in one pass keeps the '~' of an inserted "~1" from being
      // escaped again.
      if (ch == '~')
        p += "~0";
      else if (ch == '/')
        p += "~1";
      else
        p += ch;
    }
  }
  return p.empty() ? "/" : p;
}

// In a fixup the saved node gives its own path, or an empty one if there is no node; while
// reading, the names on the stack are joined with '/'.
std::string LoadContext::nodePath() const {
  if (inFixup_) return node_ ? node_->path() : std::string();
  std::string p;
  for (const auto& part : nodePath_) p += (p.empty() ? "" : "/") + part;
  return p;
}

bool LoadContext::fail(std::string_view message) {
  return failAt(pointer(), nodePath(), message);
}

bool LoadContext::failAt(std::string_view pointer, std::string_view message) {
  return failAt(pointer, nodePath(), message);
}

// The error text keeps only the first failure, while a report receives each one. The stored text
// always holds the separators, so failed() works even with an empty message.
bool LoadContext::failAt(std::string_view pointer, std::string nodePath, std::string_view message) {
  if (error_.empty()) {
    error_ = file_ + ": " + std::string(pointer) + ": " + std::string(message);
  }
  if (report_) {
    report_->problems.push_back({LoadProblem::Level::Error, std::string(pointer),
                                 std::move(nodePath), std::string(message)});
  }
  return false;
}

// Leaves the error text alone, so a warning doesn't make the load count as failed. With neither a
// report nor a current runtime it is dropped.
void LoadContext::warn(std::string_view message) const {
  if (report_) {
    report_->problems.push_back(
        {LoadProblem::Level::Warning, pointer(), nodePath(), std::string(message)});
    return;
  }
  if (Runtime* rt = Runtime::currentOrNull()) {
    rt->log().warning(file_ + ": " + pointer() + ": " + std::string(message));
  }
}

void LoadContext::addFixup(std::function<bool(LoadContext&)> fixup) {
  // The pointer and node are captured now, because both will have changed by the time the fixup
  // runs. The node isn't owned and must live until then.
  fixups_.push_back([ptr = pointer(), node = node_, f = std::move(fixup)](LoadContext& c) {
    c.enterFixup(ptr, node);
    return f(c);
  });
}

void LoadContext::enterFixup(const std::string& pointer, SceneNode* node) {
  inFixup_ = true;
  fixedPointer_ = pointer;
  node_ = node;
}

// Runs the fixups in the order they were queued. A fixup must not queue another, since that would
// grow the list while it is being walked.
bool LoadContext::runFixups() {
  bool ok = true;
  for (auto& f : fixups_) {
    if (!f(*this)) {
      ok = false;
      if (!keepGoing()) break;
    }
  }
  inFixup_ = false;
  fixups_.clear();
  return ok;
}

// Walks the keys of the JSON, not the fields of the class, so a field without a key keeps its
// value. Fields read before a failure stay changed.
bool readFields(Reflected& object, const Json& json, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
  if (!json.is_object()) return ctx.fail("expected an object");
  const ClassInfo& info = object.classInfo();
  bool ok = true;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    // Opened before the lookup so that the error for an unknown key points at that key too.
    LoadContext::Scope scope(ctx, key);
    const FieldEntry<Reflected>* field = info.field(key);
    if (!field) {
      ok = ctx.fail(info.name() + " has no field \"" + key + "\"");
    } else if (!field->read(object, it.value(), ctx)) {
      ok = false;
    }
    // Once false, the result stays false; without a report the first bad key ends the read, with
    // one the remaining keys are still tried.
    if (!ok && !ctx.keepGoing()) return false;
  }
  return ok;
}

namespace codec {

// The output needs room for maxCount floats. Elements are stored as they are checked, so [1, "x"]
// fails with the first slot already written.
bool readFloats(const Json& j, LoadContext& ctx, float* out, size_t minCount, size_t maxCount,
                const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    return ctx.fail(std::string("expected ") + what);
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return ctx.fail(std::string("expected ") + what);
    out[i] = j[i].get<float>();
  }
  return true;
}

Json writeFloats(const float* values, size_t count) {
  Json out = Json::array();
  for (size_t i = 0; i < count; ++i) out.push_back(values[i]);
  return out;
}

}  // namespace codec

// The JSON type picks the kind: 2 becomes an int, 2.0 a float. On failure the value is left as it
// was.
bool FieldCodec<Value>::read(Value& m, const Json& j, LoadContext& ctx) {
  switch (j.type()) {
    case Json::value_t::null:
      m = Value();
      return true;
    case Json::value_t::boolean:
      m = Value(j.get<bool>());
      return true;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      int32_t v = 0;
      if (!FieldCodec<int32_t>::read(v, j, ctx)) return false;
      m = Value(v);
      return true;
    }
    case Json::value_t::number_float:
      m = Value(j.get<float>());
      return true;
    case Json::value_t::string:
      m = Value(j.get<std::string>());
      return true;
    // The length picks the kind: two numbers make a Vec2, three a Vec3 and four a Color; [1] or
    // five numbers are an error.
    case Json::value_t::array: {
      float f[4] = {0, 0, 0, 0};
      if (!codec::readFloats(j, ctx, f, 2, 4, "a list of 2 to 4 numbers")) return false;
      if (j.size() == 2)
        m = Value(Vec2{f[0], f[1]});
      else if (j.size() == 3)
        m = Value(Vec3{f[0], f[1], f[2]});
      else
        m = Value(Color{f[0], f[1], f[2], f[3]});
      return true;
    }
    default:
      return ctx.fail("expected a plain value");
  }
}

Json FieldCodec<Value>::write(const Value& m) {
  // The kind tells which type is held, so each case dereferences the result of get without a test.
  switch (m.kind()) {
    case ValueKind::None:
      return nullptr;
    case ValueKind::Bool:
      return *m.get<bool>();
    case ValueKind::Int:
      return *m.get<int32_t>();
    case ValueKind::Float:
      return *m.get<float>();
    case ValueKind::String:
      return *m.get<std::string>();
    case ValueKind::Vec2:
      return FieldCodec<Vec2>::write(*m.get<Vec2>());
    case ValueKind::Vec3:
      return FieldCodec<Vec3>::write(*m.get<Vec3>());
    case ValueKind::Color:
      return FieldCodec<Color>::write(*m.get<Color>());
    case ValueKind::List: {
      Json out = Json::array();
      // get yields a pointer to the list pointer, hence the double dereference; nested lists are
      // written by recursion.
      for (const Value& v : **m.get<ValueListPtr>()) out.push_back(write(v));
      return out;
    }
  }
  return nullptr;
}

}  // namespace nuko
