/*
 * Turns scene and template JSON into node trees and takes queued scene loads through to
 * activation. A build makes three passes with one LoadContext: readNode creates the nodes and
 * queues their references, runFixups resolves these, and finishTree checks required fields and
 * notifies the components. The order matters, since a reference may point to a node that is read
 * later. SceneLoader::update moves the front load through Read, Build and Ready, at most one stage
 * per call, and the running scene is replaced only in the last.
 */
#include "platform/scene/SceneLoader.h"

#include <fmt/format.h>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

namespace {

// Far deeper than any authored scene, and shallow enough that reading,
// walking and destroying the tree never runs out of stack.
constexpr int kMaxNodeDepth = 256;

bool readNode(const Json& j, LoadContext& ctx, std::unique_ptr<SceneNode>& out, int depth = 0);

// Adds the component to the node first and reads into it afterwards, so after a bad field the node
// still holds the component. The kind must be known, be a component and be creatable before
// anything is added.
bool readComponent(const Json& cj, LoadContext& ctx, SceneNode& node) {
  if (!cj.is_object() || !cj.contains("kind") || !cj["kind"].is_string()) {
    return ctx.fail("a component names its \"kind\"");
  }
  std::string kind = cj["kind"].get<std::string>();
  const ClassInfo* info = ClassInfo::find(kind);
  if (!info || !info->isComponent()) {
    LoadContext::Scope k(ctx, "kind");
    return ctx.fail("unknown component kind \"" + kind + "\"");
  }
  if (!info->canCreate()) {
    LoadContext::Scope k(ctx, "kind");
    return ctx.fail("\"" + kind + "\" cannot be placed in a scene");
  }
  Component* c = node.addComponent(*info);
  bool ok = true;
  if (auto it = cj.find("enabled"); it != cj.end()) {
    LoadContext::Scope k(ctx, "enabled");
    bool enabled = true;
    ok = FieldCodec<bool>::read(enabled, *it, ctx);
    if (!ok && !ctx.keepGoing()) return false;
    c->setEnabled(enabled);
  }
  // References that start with "." are resolved from the context's node, so it has to be this one
  // before the fields are read.
  ctx.setNode(&node);
  // readFields stands before ok so that the fields are read, and their problems found, even when
  // "enabled" was bad.
  return readFields(*c, cj, ctx, {"kind", "enabled"}) && ok;
}

bool readComponents(const Json& list, LoadContext& ctx, SceneNode& node) {
  if (!list.is_array()) return ctx.fail("expected a list of components");
  bool ok = true;
  for (size_t i = 0; i < list.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    if (!readComponent(list[i], ctx, node)) {
      ok = false;
      if (!ctx.keepGoing()) return false;
    }
  }
  return ok;
}

// Returns false if anything in the node or below it was bad. When the context keeps going, out can
// hold a node along with a false result, so callers look at both. out stays untouched if the value
// is not an object, nests too deep or has no usable name, or if the read stops at an error.
bool readNode(const Json& j, LoadContext& ctx, std::unique_ptr<SceneNode>& out, int depth) {
  if (!j.is_object()) return ctx.fail("expected a node object");
  // Roots have depth 0, so depths 0 to 255 are read and a node at depth 256 is refused before it
  // can recurse further.
  if (depth >= kMaxNodeDepth) {
    return ctx.fail(fmt::format("nodes nest more than {} levels deep", kMaxNodeDepth));
  }
  static const char* const kKeys[] = {"name",  "active",     "position", "rotation",
                                      "scale", "components", "children"};
  std::string name;
  {
    LoadContext::Scope s(ctx, "name");
    if (!j.contains("name")) return ctx.fail("a node needs a name");
    if (!FieldCodec<std::string>::read(name, j["name"], ctx)) return false;
  }
  LoadContext::NodeScope named(ctx, name);
  bool ok = true;
  // Past an error the read goes on only when every problem is wanted; the
  // node is kept then (never dropped half-read), as references into it are
  // already queued.
  auto step = [&](bool stepOk) {
    ok = ok && stepOk;
    return stepOk || ctx.keepGoing();
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    // A key that is newly read below must also be listed in kKeys, or this loop refuses it.
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) {
      LoadContext::Scope s(ctx, it.key());
      if (!step(ctx.fail("a node has no \"" + it.key() + "\""))) return false;
    }
  }
  auto node = std::make_unique<SceneNode>(name);
  // Each optional key is applied only if present; otherwise the node keeps the state it was
  // constructed with.
  if (j.contains("active")) {
    LoadContext::Scope s(ctx, "active");
    bool active = true;
    if (!step(FieldCodec<bool>::read(active, j["active"], ctx))) return false;
    node->setActive(active);
  }
  if (j.contains("position")) {
    LoadContext::Scope s(ctx, "position");
    Vec3 v;
    if (!step(FieldCodec<Vec3>::read(v, j["position"], ctx))) return false;
    node->setLocalPosition(v);
  }
  if (j.contains("rotation")) {
    LoadContext::Scope s(ctx, "rotation");
    Quat q;
    if (!step(FieldCodec<Quat>::read(q, j["rotation"], ctx))) return false;
    node->setLocalRotation(q);
  }
  if (j.contains("scale")) {
    LoadContext::Scope s(ctx, "scale");
    Vec3 v;
    if (!step(FieldCodec<Vec3>::read(v, j["scale"], ctx))) return false;
    node->setLocalScale(v);
  }
  if (j.contains("components")) {
    LoadContext::Scope s(ctx, "components");
    if (!step(readComponents(j["components"], ctx, *node))) return false;
  }
  if (j.contains("children")) {
    LoadContext::Scope s(ctx, "children");
    const Json& kids = j["children"];
    if (!kids.is_array()) {
      if (!step(ctx.fail("expected a list of nodes"))) return false;
    } else {
      for (size_t i = 0; i < kids.size(); ++i) {
        LoadContext::Scope k(ctx, i);
        std::unique_ptr<SceneNode> child;
        if (!step(readNode(kids[i], ctx, child, depth + 1))) return false;
        // A child refused early comes back null and is left out. One read with errors is still
        // adopted when the read goes on.
        if (child) node->adoptChild(std::move(child));
      }
    }
  }
  out = std::move(node);
  return ok;
}

// References: "./a/b" from the node being read, "." the node itself,
// otherwise a path from the roots being built, then from roots kept across
// scenes.
LoadContext::NodeResolver makeResolver(std::vector<std::unique_ptr<SceneNode>>& roots) {
  return [&roots](std::string_view path, SceneNode* from) -> SceneNode* {
    if (path == ".") return from;
    if (path.starts_with("./")) return from ? from->find(path.substr(2)) : nullptr;
    // "a/b/c" gives first "a" and rest "b/c". Without a slash, first is the whole path and rest is
    // empty.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (auto& r : roots) {
      // The first root with a matching name settles the answer, whatever find returns: a second
      // root of that name, or a kept one, is not tried.
      if (r->name() == first) return r->find(rest);
    }
    if (Runtime* rt = Runtime::currentOrNull()) {
      for (auto& r : rt->roots()) {
        if (r->keptAcrossScenes() && r->name() == first) return r->find(rest);
      }
    }
    return nullptr;
  };
}

// Once every reference is set: required fields, then each object's own
// check of what it was given.
bool finishTree(SceneNode& root, LoadContext& ctx, const std::string& rootPointer) {
  bool ok = true;
  root.walk(
      [&](SceneNode& n) {
        if (!ok && !ctx.keepGoing()) return false;
        for (auto& c : n.components()) {
          for (const auto& f : c->classInfo().fields()) {
            if (f.meta.required && !f.isSet(*c)) {
              ok = ctx.failAt(rootPointer, n.path(),
                              fmt::format("{} on \"{}\" needs \"{}\"", c->classInfo().name(),
                                          n.path(), f.name));
              if (!ctx.keepGoing()) return false;
            }
          }
          // Runs right after this component's own required fields were checked. Components later
          // in the walk have not had their turn yet, so an override cannot count on theirs.
          c->onFieldsLoaded();
        }
        return true;
      },
      true);
  return ok;
}

}  // namespace

// roots is assigned only on success; after a failure the caller's vector is as it was, and the
// trees built so far are destroyed with the local one. A report changes how far the read goes, not
// the outcome: an error still gives false.
bool SceneBuilder::buildScene(const Json& document, const std::string& file, ResourceStore& store,
                              std::vector<std::unique_ptr<SceneNode>>& roots, std::string& error,
                              LoadReport* report) {
  LoadContext ctx(&store, file);
  ctx.collectInto(report);
  std::vector<std::unique_ptr<SceneNode>> built;
  // Differs from the position in built when a node yields nothing. If the second of three nodes is
  // not an object, built holds two trees and builtAt is {0, 2}, so problems in the last tree are
  // reported under /nodes/2.
  std::vector<size_t> builtAt;  // index of each root in "nodes"
  ctx.setResolver(makeResolver(built));
  if (!document.is_object()) {
    ctx.fail("a scene is an object with \"nodes\"");
  } else {
    for (auto it = document.begin(); it != document.end() && (!ctx.failed() || report); ++it) {
      if (it.key() != "scene" && it.key() != "nodes") {
        LoadContext::Scope s(ctx, it.key());
        ctx.fail("a scene has no \"" + it.key() + "\"");
      }
    }
    if ((!ctx.failed() || report) && document.contains("scene") && !document["scene"].is_string()) {
      LoadContext::Scope s(ctx, "scene");
      ctx.fail("expected the scene's name as a string");
    }
  }
  const bool hasNodes =
      document.is_object() && document.contains("nodes") && document["nodes"].is_array();
  if ((!ctx.failed() || report) && document.is_object() && !hasNodes) {
    ctx.fail("a scene lists its \"nodes\"");
  }
  // With a report every node is read (and every reference resolved) past
  // the first error, so that the report names every problem of the file.
  const bool goOn = report != nullptr;
  if ((!ctx.failed() || goOn) && hasNodes) {
    LoadContext::Scope s(ctx, "nodes");
    const Json& nodes = document["nodes"];
    for (size_t i = 0; i < nodes.size(); ++i) {
      LoadContext::Scope k(ctx, i);
      std::unique_ptr<SceneNode> n;
      if (!readNode(nodes[i], ctx, n) && !goOn) break;
      if (n) {
        built.push_back(std::move(n));
        builtAt.push_back(i);
      }
    }
  }
  // All roots have been read by now, so a reference may reach into a later one. Without a report a
  // failed read skips this step, because queued fixups may refer to nodes destroyed with the
  // abandoned tree.
  if (!ctx.failed() || goOn) ctx.runFixups();
  for (size_t i = 0; i < built.size() && (!ctx.failed() || goOn); ++i) {
    finishTree(*built[i], ctx, "/nodes/" + std::to_string(builtAt[i]));
  }
  if (ctx.failed()) {
    error = ctx.error();
    return false;
  }
  roots = std::move(built);
  return true;
}

std::string SceneBuilder::sceneName(const Json& document, const std::string& file) {
  if (document.is_object()) {
    if (auto it = document.find("scene"); it != document.end() && it->is_string()) {
      return it->get<std::string>();
    }
  }
  return file;
}

// Makes the same passes as buildScene, with a single root and no report, so the first error ends
// the work. Failure gives null and sets error; on success the caller owns the tree.
std::unique_ptr<SceneNode> SceneBuilder::buildTemplate(const Json& document,
                                                       const std::string& file,
                                                       ResourceStore& store, std::string& error) {
  LoadContext ctx(&store, file);
  std::vector<std::unique_ptr<SceneNode>> built;
  ctx.setResolver(makeResolver(built));
  if (!document.is_object() || !document.contains("template")) {
    ctx.fail("a template is an object with one \"template\" node");
  } else {
    LoadContext::Scope s(ctx, "template");
    std::unique_ptr<SceneNode> n;
    if (readNode(document["template"], ctx, n)) built.push_back(std::move(n));
  }
  if (!ctx.failed()) ctx.runFixups();
  // front() relies on readNode marking the context as failed whenever it returns false; a silent
  // false would leave built empty here.
  if (!ctx.failed()) finishTree(*built.front(), ctx, "/template");
  if (ctx.failed()) {
    error = ctx.error();
    return nullptr;
  }
  return std::move(built.front());
}

// JSON object keys are strings, so build index 2 is looked up as "2" under "scenes". An empty
// result tells the caller that the lookup failed.
std::string SceneLoader::sceneFile(int buildIndex, std::string& error) const {
  auto manifest = runtime_.resources().readJson("manifest.json", error);
  if (!manifest) return {};
  std::string key = std::to_string(buildIndex);
  if (!manifest->is_object() || !(*manifest)["scenes"].is_object() ||
      !(*manifest)["scenes"].contains(key) || !(*manifest)["scenes"][key].is_string()) {
    error = fmt::format("manifest.json: /scenes/{}: no scene has build index {}", key, buildIndex);
    return {};
  }
  std::string file = (*manifest)["scenes"][key].get<std::string>();
  // The text is needed as well as the empty result: a load counts as failed only if its error is
  // not empty.
  if (file.empty()) {
    error = fmt::format("manifest.json: /scenes/{}: the scene file name is empty", key);
  }
  return file;
}

// Only queues the request; reading starts in a later update, and a bad index shows up there. The
// queue shares ownership, so the load goes on even if the caller drops the returned handle.
std::shared_ptr<SceneLoadOperation> SceneLoader::loadAsync(int buildIndex) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->buildIndex_ = buildIndex;
  pending_.push_back(op);
  return op;
}

// Sets the stage to Finished so that update takes the load off the queue. Progress stays where it
// was: 0 after a failed read, 0.3 after a failed build.
void SceneLoader::fail(SceneLoadOperation& op, std::string error) {
  op.error_ = std::move(error);
  op.stage_ = SceneLoadOperation::Stage::Finished;
  runtime_.log().error(fmt::format("Scene load failed, keeping the current scene: {}", op.error_));
}

// A successful load needs at least three calls, with progress going 0, 0.3, 0.9 and 1. Only the
// front load advances, so the others wait until it finishes or fails.
void SceneLoader::update() {
  if (pending_.empty()) return;
  // A shared copy keeps the load alive when its queue entry is erased at the end.
  std::shared_ptr<SceneLoadOperation> op = pending_.front();
  using Stage = SceneLoadOperation::Stage;
  std::string error;
  switch (op->stage_) {
    case Stage::Read: {
      op->file_ = sceneFile(op->buildIndex_, error);
      std::optional<Json> doc;
      if (!op->file_.empty()) doc = runtime_.resources().readJson(op->file_, error);
      if (!doc) {
        fail(*op, error);
        break;
      }
      op->document_ = std::move(*doc);
      op->stage_ = Stage::Build;
      op->progress_ = 0.3f;
      break;
    }
    case Stage::Build:
      if (!SceneBuilder::buildScene(op->document_, op->file_, runtime_.resources(), op->roots_,
                                    error)) {
        fail(*op, error);
        break;
      }
      op->stage_ = Stage::Ready;
      op->progress_ = 0.9f;
      break;
    case Stage::Ready: {
      // Held back, the load stays in Ready at the front and is asked again on the next call.
      if (!op->allowSceneActivation) break;
      op->stage_ = Stage::Finished;
      // The loads queued behind this one were asked for by the scene it
      // replaces: once that is gone no one could allow them any more, and one
      // held back would block every later load. Those asked for from now on
      // (by the new scene) stay.
      std::vector<std::shared_ptr<SceneLoadOperation>> orphans(pending_.begin() + 1,
                                                               pending_.end());
      // Must come before activateScene: loads requested during activation are appended to this
      // queue, and clearing it afterwards would drop them too.
      pending_.erase(pending_.begin() + 1, pending_.end());
      // Hands the trees over to the runtime. Code that runs during this call still sees progress
      // at 0.9 and isDone false, as both change only after it returns.
      runtime_.activateScene(op->buildIndex_, SceneBuilder::sceneName(op->document_, op->file_),
                             std::move(op->roots_));
      for (auto& orphan : orphans) {
        orphan->error_ = fmt::format("dropped: scene {} was activated first", op->buildIndex_);
        orphan->stage_ = Stage::Finished;
        orphan->dropped_ = true;
        runtime_.log().warning(
            fmt::format("Scene load of scene {} dropped: scene {} was activated "
                        "while it waited",
                        orphan->buildIndex_, op->buildIndex_));
      }
      // The document is no longer needed once the scene name has been taken from it, and a caller
      // may hold the operation for long.
      op->document_ = Json();
      op->progress_ = 1.0f;
      op->done_ = true;
      break;
    }
    case Stage::Finished:
      break;
  }
  // loadAsync only appends, so loads requested during activation stand behind this one and the
  // front entry is still op.
  if (op->stage_ == Stage::Finished) pending_.erase(pending_.begin());
}

}  // namespace nuko
