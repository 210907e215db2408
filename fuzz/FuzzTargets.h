#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nuko::fuzz {

// One reader of outside bytes, driven the way the app drives it. The entry
// returns 0; a broken promise of the reader (a round trip that changes the
// data, a save that fails in a writable folder) throws FuzzFailure, which
// libFuzzer reports as a crash and a test as a failure.
using FuzzEntry = int (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
  const char* name;  // also the folder under fuzz/seeds/ and fuzz/regressions/
  FuzzEntry entry;
  // Folders (from the source root) whose files are seeds besides
  // fuzz/seeds/NAME/.
  std::vector<std::string> seedFolders;
};

const std::vector<FuzzTarget>& fuzzTargets();
const FuzzTarget* findFuzzTarget(const std::string& name);
// The window's readers (fuzz/window/), in the window build only.
const std::vector<FuzzTarget>& windowFuzzTargets();
const FuzzTarget* findWindowFuzzTarget(const std::string& name);

int fuzzBase64(const uint8_t* data, size_t size);
int fuzzJsonObjectCodec(const uint8_t* data, size_t size);
int fuzzSettings(const uint8_t* data, size_t size);
int fuzzInputScript(const uint8_t* data, size_t size);
int fuzzStoryScript(const uint8_t* data, size_t size);
int fuzzInputPlay(const uint8_t* data, size_t size);
int fuzzScene(const uint8_t* data, size_t size);
int fuzzManifest(const uint8_t* data, size_t size);
int fuzzDataAsset(const uint8_t* data, size_t size);
int fuzzVideoLength(const uint8_t* data, size_t size);
int fuzzWav(const uint8_t* data, size_t size);
int fuzzPng(const uint8_t* data, size_t size);
int fuzzVideo(const uint8_t* data, size_t size);
int fuzzMp4Samples(const uint8_t* data, size_t size);

}  // namespace nuko::fuzz
