#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuko {

// The length of an MP4 (ISO base media) file holding H.264 video, read from
// its boxes alone: the file type first, then the movie header's duration (or
// the longest track's). Nothing is decoded and nothing the file names is
// opened. Nothing, with `why`, for any other file.
std::optional<double> mp4Length(int fd, std::string& why);
// The same over bytes in memory (the whole file, or its head).
std::optional<double> mp4Length(std::string_view bytes, std::string& why);

}  // namespace nuko
