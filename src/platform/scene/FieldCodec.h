/*
 * Converts authored fields between JSON and C++ through one FieldCodec specialisation per type,
 * each with a type name, a read and a write. Lists, optionals, arrays and records hand their parts
 * on to the codec of the part, and the first failure ends the read, leaving what was already read
 * in the target. LoadContext takes the errors and gives access to the asset store. References to
 * nodes and components need a second step: read queues a fixup that finds the target, so the field
 * has to keep its address until that has run.
 */
#pragma once

// How each type of authored field is read from scene and asset JSON, and
// written back for the tools. Reading checks the JSON type and reports one
// clear error through the LoadContext.

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/ResourceStore.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

namespace codec {
// Callers pass the address of a first member, so the members have to be consecutive floats. The
// two counts bound the list's length: a colour passes 3 and 4, a rect 4 and 4.
bool readFloats(const Json& j, LoadContext& ctx, float* out, size_t minCount, size_t maxCount,
                const char* what);
Json writeFloats(const float* values, size_t count);
}  // namespace codec

template <>
struct FieldCodec<bool> {
  static std::string typeName() { return "bool"; }
  static bool read(bool& m, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.fail("expected true or false");
    m = j.get<bool>();
    return true;
  }
  static Json write(bool m) { return m; }
};

template <>
struct FieldCodec<int32_t> {
  static std::string typeName() { return "int"; }
  static bool read(int32_t& m, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      // Read as 64 bits first, so that 3000000000 is refused as out of range rather than cut down
      // to 32 bits.
      auto v = j.get<int64_t>();
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        return ctx.fail("whole number out of range");
      }
      m = static_cast<int32_t>(v);
      return true;
    }
    if (j.is_number_float()) {
      double v = j.get<double>();
      // A number in floating-point form passes if it is whole: 3.0 gives 3, while 2.5 falls
      // through to the error. The bound keeps the cast within int32_t, as converting a larger
      // double would be undefined.
      if (std::floor(v) == v && std::abs(v) < 2147483648.0) {
        m = static_cast<int32_t>(v);
        return true;
      }
    }
    return ctx.fail("expected a whole number");
  }
  static Json write(int32_t m) { return m; }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
  static std::string typeName() { return std::is_same_v<F, float> ? "float" : "double"; }
  static bool read(F& m, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
      // JSON has no infinity; authored data writes "Infinity".
      auto s = j.get<std::string>();
      if (s == "Infinity") return m = std::numeric_limits<F>::infinity(), true;
      if (s == "-Infinity") return m = -std::numeric_limits<F>::infinity(), true;
    }
    // Strings other than the two infinities also end here, so "12" is not read as 12.
    if (!j.is_number()) return ctx.fail("expected a number");
    m = static_cast<F>(j.get<double>());
    return true;
  }
  static Json write(F m) {
    // Gives back the strings that read accepts, so an infinite value survives a write and a read.
    if (std::isinf(m)) return m > 0 ? "Infinity" : "-Infinity";
    return m;
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string typeName() { return "string"; }
  static bool read(std::string& m, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.fail("expected a string");
    m = j.get<std::string>();
    return true;
  }
  static Json write(const std::string& m) { return m; }
};

// Names of operations and states, interned as they are read.
template <>
struct FieldCodec<Name> {
  static std::string typeName() { return "name"; }
  static bool read(Name& m, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.fail("expected a name");
    m = Name(j.get<std::string>());
    return true;
  }
  static Json write(Name m) { return m.str(); }
};

// A loose argument: null, true/false, a whole number, a number, a string,
// or a list of 2, 3 or 4 numbers (a 2-vector, a 3-vector, a colour).
template <>
struct FieldCodec<Value> {
  static std::string typeName() { return "value"; }
  static bool read(Value& m, const Json& j, LoadContext& ctx);
  static Json write(const Value& m);
};

template <>
struct FieldCodec<Vec2> {
  static std::string typeName() { return "vec2"; }
  static bool read(Vec2& m, const Json& j, LoadContext& ctx) {
    return codec::readFloats(j, ctx, &m.x, 2, 2, "[x, y]");
  }
  static Json write(Vec2 m) { return codec::writeFloats(&m.x, 2); }
};
template <>
struct FieldCodec<Vec3> {
  static std::string typeName() { return "vec3"; }
  static bool read(Vec3& m, const Json& j, LoadContext& ctx) {
    return codec::readFloats(j, ctx, &m.x, 3, 3, "[x, y, z]");
  }
  static Json write(Vec3 m) { return codec::writeFloats(&m.x, 3); }
};
template <>
struct FieldCodec<Color> {
  static std::string typeName() { return "color"; }
  static bool read(Color& m, const Json& j, LoadContext& ctx) {
    // Set before the list is read, so that [1, 0, 0] gives an opaque red; a fourth number replaces
    // it.
    m.a = 1;
    return codec::readFloats(j, ctx, &m.r, 3, 4, "[r, g, b] or [r, g, b, a]");
  }
  static Json write(Color m) { return codec::writeFloats(&m.r, 4); }
};
template <>
struct FieldCodec<Rect> {
  static std::string typeName() { return "rect"; }
  static bool read(Rect& m, const Json& j, LoadContext& ctx) {
    return codec::readFloats(j, ctx, &m.x, 4, 4, "[x, y, width, height]");
  }
  static Json write(Rect m) { return codec::writeFloats(&m.x, 4); }
};
// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static std::string typeName() { return "rotation"; }
  static bool read(Quat& m, const Json& j, LoadContext& ctx) {
    Vec3 e;
    if (!codec::readFloats(j, ctx, &e.x, 3, 3, "Euler angles [x, y, z]")) return false;
    m = Quat::fromEuler(e);
    return true;
  }
  static Json write(Quat m) {
    // Different Euler angles can describe the same rotation, so the triple written may differ from
    // the one authored.
    Vec3 e = m.toEuler();
    return codec::writeFloats(&e.x, 3);
  }
};

// Enumerations by name (or by their number).
template <DescribedEnum E>
struct FieldCodec<E> {
  static std::string typeName() { return "enum"; }
  static bool read(E& m, const Json& j, LoadContext& ctx) {
    auto entries = enumEntries(E{});
    if (j.is_string()) {
      auto s = j.get<std::string>();
      for (const EnumEntry& e : entries) {
        if (s == e.name) return m = static_cast<E>(e.value), true;
      }
      return ctx.fail("unknown name \"" + s + "\"");
    }
    if (j.is_number_integer()) {
      auto v = j.get<int64_t>();
      // A number has to be listed as well: with MeshShape's table, 3 gives Sphere and 4 is an
      // error, so no unnamed value gets into the field.
      for (const EnumEntry& e : entries) {
        if (v == e.value) return m = static_cast<E>(e.value), true;
      }
      return ctx.fail("no value " + std::to_string(v));
    }
    return ctx.fail("expected a name");
  }
  static Json write(E m) {
    // When two names share a value, the first listed is written; a value with no name is written
    // as its number.
    for (const EnumEntry& e : enumEntries(E{})) {
      if (static_cast<int32_t>(m) == e.value) return e.name;
    }
    return static_cast<int32_t>(m);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string typeName() { return "list of " + FieldCodec<T>::typeName(); }
  static bool read(std::vector<T>& m, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) return ctx.fail("expected a list");
    // Without this, resize would keep old elements, and a record that omits a key would show the
    // old entry's value instead of the default.
    m.clear();
    // Sized once, before the elements are read. Fixups queued by reference elements hold the
    // address of m[i], and growing the vector on the way would move the elements and leave those
    // addresses dangling.
    m.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(ctx, i);
      if (!FieldCodec<T>::read(m[i], j[i], ctx)) return false;
    }
    return true;
  }
  static Json write(const std::vector<T>& m) {
    Json out = Json::array();
    for (const T& v : m) out.push_back(FieldCodec<T>::write(v));
    return out;
  }
};

// A value that may be absent: null (or no key at all, which keeps the
// default) reads as none.
template <class T>
struct FieldCodec<std::optional<T>> {
  static std::string typeName() { return "optional " + FieldCodec<T>::typeName(); }
  static bool read(std::optional<T>& m, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      m.reset();
      return true;
    }
    // Discards an earlier value and gives the inner codec something to fill; if that read fails, m
    // still holds a value rather than none.
    m.emplace();
    return FieldCodec<T>::read(*m, j, ctx);
  }
  static Json write(const std::optional<T>& m) {
    return m ? FieldCodec<T>::write(*m) : Json(nullptr);
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static std::string typeName() {
    return "list of " + std::to_string(N) + " " + FieldCodec<T>::typeName();
  }
  static bool read(std::array<T, N>& m, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) {
      return ctx.fail("expected a list of " + std::to_string(N));
    }
    for (size_t i = 0; i < N; ++i) {
      LoadContext::Scope s(ctx, i);
      if (!FieldCodec<T>::read(m[i], j[i], ctx)) return false;
    }
    return true;
  }
  static Json write(const std::array<T, N>& m) {
    Json out = Json::array();
    for (const T& v : m) out.push_back(FieldCodec<T>::write(v));
    return out;
  }
};

// Plain records with a `describe(RecordBuilder<R>&)`: a JSON object.
template <DescribedRecord R>
struct FieldCodec<R> {
  static std::string typeName() { return "record"; }
  static bool read(R& m, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.fail("expected an object");
    const auto& fields = recordFields<R>();
    // Goes by the keys in the JSON, not by the fields, so a field without a key keeps the value it
    // had. For a new TextureSlot, {"offset": [0.5, 0]} changes the offset and leaves the scale at
    // (1, 1).
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldEntry<R>* f = nullptr;
      for (const auto& e : fields) {
        if (e.name == it.key()) f = &e;
      }
      LoadContext::Scope s(ctx, it.key());
      // An unknown key is an error, which catches a misspelt name that would otherwise leave the
      // default in place unnoticed. The scope is opened first so that it covers this error too.
      if (!f) return ctx.fail("no field named \"" + it.key() + "\"");
      if (!f->read(m, it.value(), ctx)) return false;
    }
    return true;
  }
  static Json write(const R& m) {
    Json out = Json::object();
    for (const auto& f : recordFields<R>()) out[f.name] = f.write(m);
    return out;
  }
};

// A reference to a node: its path from the scene's roots, or "./child"
// from the node being read; null for none.
template <>
struct FieldCodec<Ref<SceneNode>> {
  static std::string typeName() { return "node"; }
  static bool read(Ref<SceneNode>& m, const Json& j, LoadContext& ctx) {
    // Cleared first, so that null, a wrong type or a path still to be resolved leaves no old
    // target behind.
    m.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.fail("expected a node path or null");
    if (!ctx.canResolveNodes()) return ctx.fail("node references belong in scenes");
    // The target may come later in the scene than this field, so the lookup waits in a fixup. The
    // fixup owns a copy of the path but refers to m itself, which has to stay in place until then.
    ctx.addFixup([&m, path = j.get<std::string>()](LoadContext& c) {
      SceneNode* n = c.resolveNode(path, c.node());
      if (!n) return c.fail("no node at \"" + path + "\"");
      m = n;
      return true;
    });
    return true;
  }
  static Json write(const Ref<SceneNode>& m) { return m ? Json(m->path()) : Json(nullptr); }
};

// A reference to a component: the node's path; the first component of the
// field's kind on that node.
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldCodec<Ref<C>> {
  static std::string typeName() { return "component"; }
  static bool read(Ref<C>& m, const Json& j, LoadContext& ctx) {
    m.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.fail("expected a node path or null");
    if (!ctx.canResolveNodes()) return ctx.fail("component references belong in scenes");
    // Works like the node fixup, with one more way to fail: the node exists but has no component
    // of kind C.
    ctx.addFixup([&m, path = j.get<std::string>()](LoadContext& c) {
      SceneNode* n = c.resolveNode(path, c.node());
      if (!n) return c.fail("no node at \"" + path + "\"");
      C* comp = n->getComponent<C>();
      if (!comp) return c.fail("node \"" + path + "\" has no " + classInfoOf<C>().name());
      m = comp;
      return true;
    });
    return true;
  }
  static Json write(const Ref<C>& m) { return m ? Json(m->node().path()) : Json(nullptr); }
};

// Shared read-only assets, by content-relative name.
template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldCodec<std::shared_ptr<const A>> {
  static std::string typeName() { return "asset"; }
  static bool read(std::shared_ptr<const A>& m, const Json& j, LoadContext& ctx) {
    m.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.fail("expected an asset name or null");
    if (!ctx.store()) return ctx.fail("no content folder to load assets from");
    std::string error;
    m = ctx.store()->load<A>(j.get<std::string>(), error);
    if (m) return true;
    // Media (clips, pictures, video) that are missing or unreadable play as
    // silence or show nothing: one lost file never stops a scene.
    if constexpr (requires(const std::string& n) {
                    { A::standIn(n) } -> std::convertible_to<std::shared_ptr<A>>;
                  }) {
      // Chosen at compile time: an asset class without a matching standIn function skips this
      // block, and its load error fails the read.
      ctx.warn(error + "; it plays as silence or shows nothing");
      std::shared_ptr<A> empty = A::standIn(j.get<std::string>());
      // Keeps the requested name, so write gives back the authored reference even though the asset
      // did not load.
      empty->setAssetName(j.get<std::string>());
      m = std::move(empty);
      return true;
    }
    return ctx.fail(error);
  }
  static Json write(const std::shared_ptr<const A>& m) {
    return m ? Json(m->assetName()) : Json(nullptr);
  }
};

// Scene events read their listener bindings themselves.
template <class E>
requires requires(E& e, const Json& j, LoadContext& c) {
  { e.readBindings(j, c) } -> std::same_as<bool>;
}
// Matches by shape, not by base class: the type needs a readBindings that takes the JSON and the
// context and returns exactly bool.
struct FieldCodec<E> {
  static std::string typeName() { return "event"; }
  static bool read(E& m, const Json& j, LoadContext& ctx) { return m.readBindings(j, ctx); }
  static Json write(const E& m) { return m.writeBindings(); }
};

}  // namespace nuko
