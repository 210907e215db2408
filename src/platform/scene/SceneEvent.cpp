/*
 * Reads, checks, writes and raises the listeners that scene data binds to an event. Reading takes
 * two steps: readBindings fills one entry per JSON element, and a queued fixup later turns the
 * target path into a node, and into a component if a kind is given. The same fixup runs
 * checkBinding, so a listener whose operation does not fit its arguments fails the load and not
 * the later call. Raising the event works from the resolved references and skips those that have
 * become empty.
 */
#include "platform/scene/SceneEvent.h"

#include <fmt/format.h>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

// Replaces whatever was bound before; null leaves the event without listeners and counts as
// success. One bad element makes the result false, but the rest are still read while the context
// keeps going.
bool SceneEventBase::readBindings(const Json& json, LoadContext& ctx) {
  bindings_.clear();
  if (json.is_null()) return true;
  if (!json.is_array()) return ctx.fail("expected a list of listeners");
  if (!ctx.canResolveNodes()) return ctx.fail("event listeners belong in scenes");
  bindings_.resize(json.size());
  bool ok = true;
  for (size_t i = 0; i < json.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    ctx.countBinding();
    if (!readBinding(json[i], i, ctx)) {
      ok = false;
      if (!ctx.keepGoing()) return false;
    }
  }
  return ok;
}

// Fills bindings_[i] from one JSON object. An unknown key is an error, so a misspelt one cannot
// pass unnoticed. The node and component references stay empty until the fixup has run.
bool SceneEventBase::readBinding(const Json& b, size_t i, LoadContext& ctx) {
  {
    if (!b.is_object()) return ctx.fail("expected {\"target\", \"method\"}");
    EventBinding& out = bindings_[i];
    out.origin = ctx.file() + ", " + ctx.pointer();
    for (auto it = b.begin(); it != b.end(); ++it) {
      const std::string& key = it.key();
      LoadContext::Scope k(ctx, key);
      if (key == "target") {
        if (!FieldCodec<std::string>::read(out.targetPath, it.value(), ctx)) return false;
      } else if (key == "kind") {
        if (!FieldCodec<std::string>::read(out.kindName, it.value(), ctx)) return false;
        // The fixup repeats this lookup and dereferences the result without a null test, so it
        // relies on this check.
        const ClassInfo* info = ClassInfo::find(out.kindName);
        if (!info || !info->isComponent())
          return ctx.fail("unknown component kind \"" + out.kindName + "\"");
      } else if (key == "method") {
        if (!FieldCodec<Name>::read(out.method, it.value(), ctx)) return false;
      } else if (key == "arg") {
        if (!FieldCodec<Value>::read(out.arg, it.value(), ctx)) return false;
        // The presence of "arg" alone moves the mode from its default, EventArgs, to Fixed. An
        // "args" key read after it sets the mode again.
        out.mode = EventBinding::Mode::Fixed;
      } else if (key == "args") {
        std::string mode;
        if (!FieldCodec<std::string>::read(mode, it.value(), ctx)) return false;
        if (mode == "event")
          out.mode = EventBinding::Mode::EventArgs;
        else if (mode == "none")
          out.mode = EventBinding::Mode::NoArgs;
        else
          return ctx.fail("\"args\" is \"event\" or \"none\"");
      } else {
        return ctx.fail("a listener has no \"" + key + "\"");
      }
    }
    // Checked after the loop because the keys may come in any order.
    if (out.targetPath.empty() || out.method.empty()) {
      return ctx.fail("a listener needs a \"target\" and a \"method\"");
    }
    // Bindings are kept by index: the vector is sized up front and not
    // resized again, so the fixup may refer to the element.
    ctx.addFixup([this, i](LoadContext& c) {
      EventBinding& b = bindings_[i];
      SceneNode* n = c.resolveNode(b.targetPath, c.node());
      if (!n) return c.fail("no node at \"" + b.targetPath + "\"");
      b.node = n;
      if (!b.kindName.empty()) {
        Component* comp = n->getComponent(*ClassInfo::find(b.kindName));
        if (!comp) return c.fail("node \"" + b.targetPath + "\" has no " + b.kindName);
        b.component = comp;
      }
      return checkBinding(b, c);
    });
  }
  return true;
}

// Decides from the argument kinds alone, without calling anything. A bound component must fit
// itself; with none bound, one fitting component on the node is enough, even if others there lack
// the operation.
bool SceneEventBase::checkBinding(const EventBinding& b, LoadContext& ctx) const {
  // The listener must be callable with what it will be given.
  std::vector<ValueKind> given;
  if (b.mode == EventBinding::Mode::Fixed && !b.arg.isNone()) given.push_back(b.arg.kind());
  if (b.mode == EventBinding::Mode::EventArgs) given.assign(argKinds_.begin(), argKinds_.end());
  auto fits = [&](const ClassInfo& info) {
    const MethodInfo* m = info.resolve(b.method, given.size());
    if (!m) return false;
    // An operation without parameters fits whatever is given, so an event with one argument may
    // call a method that takes none. Otherwise parameter i is matched with argument i, which needs
    // an arity no larger than given.size().
    if (m->arity == 0) return true;
    for (size_t i = 0; i < m->arity; ++i) {
      if (!valueKindFits(m->params[i], given[i])) return false;
    }
    return true;
  };
  if (Component* c = b.component.get()) {
    if (!fits(c->classInfo())) {
      return ctx.fail(fmt::format("{} has no operation \"{}\" taking {} argument(s) of this kind",
                                  c->classInfo().name(), b.method.str(), given.size()));
    }
    return true;
  }
  for (auto& c : b.node->components()) {
    if (fits(c->classInfo())) return true;
  }
  return ctx.fail(
      fmt::format("no component on \"{}\" has an operation \"{}\" taking {} argument(s)",
                  b.targetPath, b.method.str(), given.size()));
}

// EventArgs is the default on reading, so it is written by leaving out both "arg" and "args".
// References and origin are not written, as reading sets them anew.
Json SceneEventBase::writeBindings() const {
  Json out = Json::array();
  for (const auto& b : bindings_) {
    Json j = {{"target", b.targetPath}, {"method", b.method.str()}};
    if (!b.kindName.empty()) j["kind"] = b.kindName;
    if (b.mode == EventBinding::Mode::Fixed) j["arg"] = FieldCodec<Value>::write(b.arg);
    if (b.mode == EventBinding::Mode::NoArgs) j["args"] = "none";
    out.push_back(std::move(j));
  }
  return out;
}

void SceneEventBase::invokeBindings(std::span<const Value> args) const {
  // Listeners may destroy nodes (deferred) or change other events; this
  // event's own bindings are data and stay put while it runs.
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const EventBinding& b = bindings_[i];
    // Starts empty, so NoArgs, and Fixed with a none value, call with zero arguments. A fixed
    // value is passed as a one-element view of the binding's own field.
    std::span<const Value> callArgs;
    if (b.mode == EventBinding::Mode::EventArgs) callArgs = args;
    if (b.mode == EventBinding::Mode::Fixed && !b.arg.isNone()) callArgs = std::span(&b.arg, 1);
    const CallOrigin origin{CallOrigin::Kind::SceneEvent, b.origin};
    // Tests the kind name and not the reference: a binding whose component is gone must be
    // skipped, not fall through to the call on the whole node.
    if (!b.kindName.empty()) {
      Component* c = b.component.get();
      if (!c) continue;
      Runtime* rt = Runtime::currentOrNull();
      Runtime::CallOriginScope scope(rt, origin);
      callMethod(*c, b.method, callArgs, rt ? &rt->log() : nullptr);
    } else if (SceneNode* n = b.node.get()) {
      Runtime::CallOriginScope scope(n->runtime() ? n->runtime() : Runtime::currentOrNull(),
                                     origin);
      n->callByName(b.method, callArgs);
    }
  }
}

}  // namespace nuko
