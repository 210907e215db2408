#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "app/SGamePackageSave.h"
#include "app/SSaveLoad.h"
#include "platform/scene/Runtime.h"

namespace nuko::fuzz {

// A settings file as found at start-up: load, save, load again into fresh
// defaults gives the same record.
int fuzzSettings(const uint8_t* data, size_t size) {
  std::filesystem::path folder = freshScratchFolder("settings");
  RuntimeOptions options;
  options.contentDir = sourceDir() / "tests/data/startup";
  options.device.dataDir = folder;
  Runtime rt(options);
  writeFile(SSaveLoad::filePath(), bytesOf(data, size));
  SSaveLoad::load();
  std::string loaded = SSaveLoad::encode();
  expect(SSaveLoad::save(), "a save into a writable folder failed");
  SGamePackageSave::GetInstance().setSave(nullptr);
  size_t errors = rt.log().count(LogLevel::Error);
  SSaveLoad::load();
  expect(rt.log().count(LogLevel::Error) == errors, "a saved file does not load cleanly");
  expect(SSaveLoad::encode() == loaded, "the record changed through save and load");
  return 0;
}

}  // namespace nuko::fuzz
