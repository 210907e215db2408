#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nuko {

// The length in seconds an MP4 (ISO base media) file's movie header gives,
// read from the file's bytes without a demuxer: for builds where the
// platform plays the video itself. Nothing, with `error`, when the bytes hold
// no readable movie header or the length is unknown.
std::optional<double> readMp4Length(std::string_view bytes, std::string& error);

}  // namespace nuko
