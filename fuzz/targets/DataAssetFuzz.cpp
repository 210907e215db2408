/*
 * Writes the input once as a JSON file and loads it as seven asset types in turn. A load may
 * succeed or refuse, but a refusal has to say why.
 */
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "audio/SoundsData.h"
#include "audio/TrSoundsData.h"
#include "localization/TranslationData.h"
#include "platform/animation/AnimationGraph.h"
#include "platform/scene/ResourceStore.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "services/TexturePackerFrame.h"

namespace nuko::fuzz {

namespace {

template <class A>
void loadAs(const std::filesystem::path& content, const std::string& name) {
  ResourceStore store(content);  // a fresh cache each time
  // Local to the call, so an earlier type's message cannot pass for this one's.
  std::string error;
  auto asset = store.load<A>(name, error);
  expect(asset || !error.empty(), "a refused asset gives no error");
}

}  // namespace

// One file read as every kind of asset the content holds in JSON.
int fuzzDataAsset(const uint8_t* data, size_t size) {
  std::filesystem::path content = freshScratchFolder("data-asset");
  writeFile(content / "data/fuzz.json", bytesOf(data, size));
  // The asset name leaves off the .json that the file on disk carries.
  loadAs<SoundsData>(content, "data/fuzz");
  loadAs<TrSoundsData>(content, "data/fuzz");
  loadAs<TranslationData>(content, "data/fuzz");
  loadAs<TexturePackerFrame>(content, "data/fuzz");
  loadAs<AnimationGraph>(content, "data/fuzz");
  loadAs<Texture>(content, "data/fuzz");
  loadAs<Sprite>(content, "data/fuzz");
  return 0;
}

}  // namespace nuko::fuzz
