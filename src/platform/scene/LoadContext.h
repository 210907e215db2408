#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Reflection.h"

namespace nuko {

class ResourceStore;
class SceneNode;

// One problem found while reading a file, for tools that list them all.
struct LoadProblem {
  enum class Level { Error, Warning };
  Level level;
  std::string pointer;   // JSON pointer in the file
  std::string nodePath;  // the node being read ("" outside any node)
  std::string message;
};

// Everything a full read of a file found: its problems and what it holds.
struct LoadReport {
  std::vector<LoadProblem> problems;
  size_t bindings = 0;  // event listeners read
};

// The state of reading one file: where in the JSON we are (for errors such as
// "scenes/main.json: /nodes/0/components/1/time: expected a number"), the
// store for assets, and the references to resolve once every node exists.
class LoadContext {
 public:
  LoadContext(ResourceStore* store, std::string file) : store_(store), file_(std::move(file)) {}

  ResourceStore* store() const { return store_; }
  const std::string& file() const { return file_; }

  // The node whose components are being read; references with "./" start here.
  SceneNode* node() const { return node_; }
  void setNode(SceneNode* node) { node_ = node; }

  // RAII step into a key or index of the JSON document.
  class Scope {
   public:
    Scope(LoadContext& ctx, std::string_view key) : ctx_(ctx) { ctx_.path_.emplace_back(key); }
    Scope(LoadContext& ctx, size_t index) : ctx_(ctx) {
      ctx_.path_.push_back(std::to_string(index));
    }
    ~Scope() { ctx_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& ctx_;
  };

  // RAII step into a node (by name) for the node path of messages.
  class NodeScope {
   public:
    NodeScope(LoadContext& ctx, std::string_view name) : ctx_(ctx) {
      ctx_.nodePath_.emplace_back(name);
    }
    ~NodeScope() { ctx_.nodePath_.pop_back(); }
    NodeScope(const NodeScope&) = delete;
    NodeScope& operator=(const NodeScope&) = delete;

   private:
    LoadContext& ctx_;
  };

  std::string pointer() const;
  // The path of the node being read, as SceneNode::path() would give it.
  std::string nodePath() const;
  // With a report the read goes on past an error, so that every problem of
  // the file is found (warnings go there too instead of the log); the first
  // error still fails the read.
  void collectInto(LoadReport* report) { report_ = report; }
  bool keepGoing() const { return report_ != nullptr; }
  void countBinding() {
    if (report_) ++report_->bindings;
  }
  // Records the first error, at the current JSON path; always returns false.
  bool fail(std::string_view message);
  bool failAt(std::string_view pointer, std::string_view message);
  bool failAt(std::string_view pointer, std::string nodePath, std::string_view message);
  bool failed() const { return !error_.empty(); }
  // Logs a warning at the current JSON path ("file: /pointer: message") in
  // the current runtime's log; the load goes on.
  void warn(std::string_view message) const;
  const std::string& error() const { return error_; }

  // Node references are resolved once the whole tree exists.
  using NodeResolver = std::function<SceneNode*(std::string_view path, SceneNode* from)>;
  void setResolver(NodeResolver resolver) { resolver_ = std::move(resolver); }
  bool canResolveNodes() const { return static_cast<bool>(resolver_); }
  SceneNode* resolveNode(std::string_view path, SceneNode* from) const {
    return resolver_ ? resolver_(path, from) : nullptr;
  }
  void addFixup(std::function<bool(LoadContext&)> fixup);
  // Runs the queued fixups; false at the first failure.
  bool runFixups();
  // Saved JSON path and node of a fixup while it runs.
  void enterFixup(const std::string& pointer, SceneNode* node);

 private:
  ResourceStore* store_;
  std::string file_;
  SceneNode* node_ = nullptr;
  std::vector<std::string> path_;
  std::vector<std::string> nodePath_;
  LoadReport* report_ = nullptr;
  std::string fixedPointer_;
  bool inFixup_ = false;
  std::string error_;
  NodeResolver resolver_;
  std::vector<std::function<bool(LoadContext&)>> fixups_;
};

// Reads every field of `object` from the keys of `json`; keys in `reserved`
// are skipped, any other key that names no field is an error.
bool readFields(Reflected& object, const Json& json, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved = {});

}  // namespace nuko
