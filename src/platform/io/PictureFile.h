#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nuko {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The pixel size of a PNG file, read from its header. Nothing (with `error`)
// when the file is missing or is not a PNG.
std::optional<PictureSize> readPngSize(const std::filesystem::path& file, std::string& error);

}  // namespace nuko
