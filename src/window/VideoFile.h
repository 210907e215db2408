#pragma once

#include <filesystem>
#include <string>

struct AVFormatContext;

namespace nuko {

// Opens a video file as the container the app ships: MP4 (ISO base media)
// holding H.264 video. The format is forced, never guessed from the bytes,
// and only this one file is read: a playlist, a concat list or a reference
// to another file or URL inside it is refused. Returns nullptr with `error`
// for anything else; close with closeVideoFile.
AVFormatContext* openVideoFile(const std::filesystem::path& path, std::string& error);
void closeVideoFile(AVFormatContext*& ctx);

}  // namespace nuko
