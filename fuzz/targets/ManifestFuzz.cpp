#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneLoader.h"

namespace nuko::fuzz {

// A manifest, asked for the scenes the app opens and loaded from as the app
// does; the scene files it names need not exist.
int fuzzManifest(const uint8_t* data, size_t size) {
  std::filesystem::path content = freshScratchFolder("manifest");
  writeFile(content / "manifest.json", bytesOf(data, size));
  writeFile(content / "scenes/a.json", R"({"scene": "A", "nodes": [{"name": "A"}]})");
  RuntimeOptions options;
  options.contentDir = content;
  options.device.dataDir = content / "data";
  Runtime rt(options);
  for (int index : {-1, 0, 1, 2, 3}) {
    std::string error;
    std::string file = rt.sceneLoader().sceneFile(index, error);
    expect(!file.empty() || !error.empty(), "a scene file is neither named nor refused");
  }
  rt.openScene(0);
  auto op = rt.sceneLoader().loadAsync(1);
  rt.runFrames(4);
  expect(op->isDone() || op->failed(), "a scene load neither finished nor failed");
  return 0;
}

}  // namespace nuko::fuzz
