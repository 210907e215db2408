#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/scene/ResourceStore.h"

namespace nuko {

// How clips (audio and video) are named in content: a name with a file
// extension is the media file itself ("sounds/yawn.wav", clip name "yawn");
// a name without one is a description "<name>.json" that points at the file
// and may author the clip's name and, for videos, its length:
//   { "file": "sounds/yawn-take2.ogg", "name": "yawn" }
struct MediaDescription {
  std::optional<std::string> file;  // content name of the media file
  std::string clipName;
  std::optional<double> length;  // authored length in seconds
};

// Reads the description behind a clip name; `allowLength` accepts "length".
std::optional<MediaDescription> describeMedia(ResourceStore& store, const std::string& name,
                                              bool allowLength, std::string& error);

}  // namespace nuko
