#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuko {

// One coded picture of a video track, where the file holds it and when it
// is decoded and shown, in the track's time scale.
struct Mp4Sample {
  uint64_t offset = 0;
  uint32_t size = 0;
  int64_t decodeTime = 0;
  int64_t presentationTime = 0;  // the decode time plus its composition offset
  bool sync = false;             // decodes without the pictures before it
};

// The first H.264 video track of an MP4 file, as a decoder is fed it.
struct Mp4VideoTrack {
  int width = 0;
  int height = 0;
  std::string avcC;                // the decoder configuration record (the avcC box's body)
  uint32_t timeScale = 0;          // units a second of the times below
  int64_t startShift = 0;          // presentation time shown first (the edit list's media time)
  std::vector<Mp4Sample> samples;  // in decode order
};

// Reads the sample table of the first H.264 track (avc1/avc3) of the MP4
// file in `bytes`: sizes, chunk offsets, decode times, composition offsets
// and sync samples. Every count, offset and size is held to the bytes, so
// each sample lies inside them. Nothing, with one error in `why`, for a file
// that is not MP4, holds no H.264 video, is fragmented, or whose tables do not
// agree.
std::optional<Mp4VideoTrack> readMp4Video(std::string_view bytes, std::string& why);

}  // namespace nuko
