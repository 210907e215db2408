#pragma once

#include <string>

struct AVFormatContext;

namespace nuko {

// Opens the bytes of a video file (read through the content store) as the
// container the app ships: MP4 (ISO base media) holding H.264 video. The
// format is forced, never guessed from the bytes, and nothing but these
// bytes is read: a playlist, a concat list or a reference to another file or
// URL inside them is refused. Returns nullptr with `error` for anything else;
// close with closeVideoFile.
AVFormatContext* openVideoFile(std::string bytes, std::string& error);
void closeVideoFile(AVFormatContext*& ctx);

}  // namespace nuko
