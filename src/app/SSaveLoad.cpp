#include "app/SSaveLoad.h"

#include <fmt/format.h>

#include "app/SGamePackageSave.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/io/Utf8.h"
#include "platform/scene/JsonObjectCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

const std::string SSaveLoad::m_FileName = "/SaveGame.dat";

std::filesystem::path SSaveLoad::filePath() {
  // The name carries its own separator and is appended as it stands.
  return std::filesystem::path(Runtime::current().device().dataDir.string() + m_FileName);
}

std::string SSaveLoad::encode() {
  return base64::encode(JsonObjectCodec::write(SGamePackageSave::GetInstance()));
}

namespace {

// Reads the file's text into `into`; false, with `error`, when it is not
// Base64 of UTF-8 of a JSON object.
bool decodeInto(std::string text, SGamePackageSave& into, Log& log, std::string& error,
                const std::string& fileName) {
  // A file edited by hand often ends with a line ending; it is not damage.
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  std::optional<std::string> bytes = base64::decode(text, error);
  std::optional<std::string> json;
  if (bytes) json = utf8::decode(*bytes, error);
  return json && JsonObjectCodec::read(*json, into, log, error, fileName);
}

}  // namespace

void SSaveLoad::load() {
  Runtime& rt = Runtime::current();
  std::filesystem::path path = filePath();
  // No file yet: the defaults, silently. Anything else in its place is read
  // and, if it cannot be, reported.
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
  std::string error;
  auto text = files::read(path, error);
  if (!text) {
    // Unreadable is not damaged: the file may be whole, so say what happened.
    rt.log().error(fmt::format("Settings file {} could not be opened ({}); using the defaults",
                               path.string(), error));
    return;
  }
  if (!decodeInto(std::move(*text), SGamePackageSave::GetInstance(), rt.log(), error,
                  path.string())) {
    rt.log().error(
        fmt::format("Settings file {} is damaged and was not read ({}); using the defaults",
                    path.string(), error));
  }
}

bool SSaveLoad::save() {
  Runtime& rt = Runtime::current();
  std::filesystem::path path = filePath();
  std::string json = JsonObjectCodec::write(SGamePackageSave::GetInstance());
  std::string error;
  // A file in the way that cannot be read or decoded may still hold the
  // child's choices (a permission, a disk error, a newer format): it is kept
  // aside, never written over.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    auto text = files::read(path, error);
    SGamePackageSave scratch;
    Log quiet;
    if (!text || !decodeInto(std::move(*text), scratch, quiet, error, path.string())) {
      auto aside = files::keepAside(path, error);
      if (!aside) {
        rt.log().error(fmt::format(
            "Settings file {} could not be read, nor kept aside ({}); it was not written",
            path.string(), error));
        return false;
      }
      rt.log().info(fmt::format("Settings file {} could not be read; it is kept as {}",
                                path.string(), aside->string()));
    }
  }
  if (!files::write(path, base64::encode(json), error)) {
    rt.log().error(fmt::format("Settings file {} could not be written: {}", path.string(), error));
    return false;
  }
  rt.trace().emit("settings saved", {{"file", path.filename().string()}, {"settings", json}});
  return true;
}

void SSaveLoad::resetSave() {
  std::string error;
  if (!files::remove(filePath(), error)) Runtime::current().log().error(error);
}

}  // namespace nuko
