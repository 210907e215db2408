/*
 * Maps a target's name to its entry function and seed folders, so the fuzz binary picks its target
 * by looking up a string.
 */
#include "FuzzTargets.h"

namespace nuko::fuzz {

const std::vector<FuzzTarget>& fuzzTargets() {
  static const std::vector<FuzzTarget> targets = {
      {"base64", fuzzBase64, {}},
      {"json-object-codec", fuzzJsonObjectCodec, {}},
      {"settings", fuzzSettings, {}},
      {"input-script", fuzzInputScript, {}},
      {"story-script", fuzzStoryScript, {"content/stories"}},
      {"input-play", fuzzInputPlay, {}},
      {"scene",
       fuzzScene,
       {"content/scenes", "tests/data/startup/scenes", "tests/data/mainscreen/scenes"}},
      {"manifest", fuzzManifest, {}},
      {"data-asset",
       fuzzDataAsset,
       {"content/data", "content/resources", "content/sprites", "content/animations",
        "tests/data/mainscreen/data", "tests/data/localized/sprites",
        "tests/data/startup/animations"}},
      {"video-length", fuzzVideoLength, {"content/video"}},
  };
  return targets;
}

// Null for an unknown name, which lets the caller try another table; a found pointer stays valid
// because the static table never changes.
const FuzzTarget* findFuzzTarget(const std::string& name) {
  for (const FuzzTarget& t : fuzzTargets()) {
    // name is a std::string, so this compares characters, not pointers.
    if (name == t.name) return &t;
  }
  return nullptr;
}

}  // namespace nuko::fuzz
