#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/LoadContext.h"

namespace nuko {

class Runtime;
class SceneNode;
class ResourceStore;

// One asynchronous scene load. Progress rises from 0 and stops at exactly
// 0.9 while activation is held back; it reaches 1 and `isDone` turns true
// once the scene has been activated. A load that fails keeps the current
// scene: `failed` is set, the error logged, and it never reports done.
class SceneLoadOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Failed because another load was activated while this one waited.
  bool dropped() const { return dropped_; }
  bool allowSceneActivation = true;
  int buildIndex() const { return buildIndex_; }

 private:
  friend class SceneLoader;
  enum class Stage { Read, Build, Ready, Finished };
  int buildIndex_ = -1;
  std::string file_;
  Stage stage_ = Stage::Read;
  float progress_ = 0;
  bool done_ = false;
  bool dropped_ = false;
  std::string error_;
  Json document_;
  std::vector<std::unique_ptr<SceneNode>> roots_;
};

// Builds node trees from scene and template files.
struct SceneBuilder {
  // Builds the node trees of a scene document, out of the world. On failure
  // returns false with one error naming the file and the JSON path. With a
  // report (for checks) the whole file is read past errors and every
  // problem, warnings included, goes there with its node path.
  static bool buildScene(const Json& document, const std::string& file, ResourceStore& store,
                         std::vector<std::unique_ptr<SceneNode>>& roots, std::string& error,
                         LoadReport* report = nullptr);
  // The scene's own name ("scene"), or its file name when it has none.
  static std::string sceneName(const Json& document, const std::string& file);
  // Builds one node tree from a template document ({"template": node}).
  static std::unique_ptr<SceneNode> buildTemplate(const Json& document, const std::string& file,
                                                  ResourceStore& store, std::string& error);
};

// Scenes by build index, from "manifest.json" in the content folder.
class SceneLoader {
 public:
  explicit SceneLoader(Runtime& runtime) : runtime_(runtime) {}

  // The scene file of a build index, or empty.
  std::string sceneFile(int buildIndex, std::string& error) const;
  // Starts a single-mode load: on activation every root not kept across
  // scenes is destroyed, and so are the loads still queued behind it (they
  // fail with a warning in the log).
  std::shared_ptr<SceneLoadOperation> loadAsync(int buildIndex);
  bool busy() const { return !pending_.empty(); }

  // End-of-frame step: advances the front load by one stage, activates it
  // when ready and allowed.
  void update();

 private:
  void fail(SceneLoadOperation& op, std::string error);

  Runtime& runtime_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
};

}  // namespace nuko
