#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/scene/ResourceStore.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneLoader.h"

namespace nuko::fuzz {

// A scene file read, built and activated over the app's own content (so its
// templates, sprites and clips are there), then 25 frames.
int fuzzScene(const uint8_t* data, size_t size) {
  const std::string file = "scenes/fuzz.json";
  RuntimeOptions options;
  options.contentDir = sourceDir() / "content";
  options.device.dataDir = freshScratchFolder("scene");
  Runtime rt(options);
  std::string error;
  auto doc = ResourceStore::parseJson(bytesOf(data, size), file, error);
  if (!doc) {
    expect(error.starts_with(file), "a refused scene's error does not name its file: " + error);
    return 0;
  }
  std::vector<std::unique_ptr<SceneNode>> roots;
  {
    // The checks' full read goes on past every error: it must hold up too,
    // and agree with the plain read on whether the scene builds.
    std::vector<std::unique_ptr<SceneNode>> checked;
    std::string checkError;
    LoadReport report;
    bool built = SceneBuilder::buildScene(*doc, file, rt.resources(), checked, checkError, &report);
    bool errors = false;
    for (const LoadProblem& p : report.problems)
      errors = errors || p.level == LoadProblem::Level::Error;
    expect(built != errors, "the full read of a scene disagrees with its own problems");
    std::string plainError;
    std::vector<std::unique_ptr<SceneNode>> plain;
    expect(built == SceneBuilder::buildScene(*doc, file, rt.resources(), plain, plainError),
           "the full read of a scene disagrees with the plain read");
  }
  if (!SceneBuilder::buildScene(*doc, file, rt.resources(), roots, error)) {
    expect(error.starts_with(file), "a refused scene's error does not name its file: " + error);
    return 0;
  }
  rt.activateScene(0, SceneBuilder::sceneName(*doc, file), std::move(roots));
  rt.runFrames(25);
  return 0;
}

}  // namespace nuko::fuzz
