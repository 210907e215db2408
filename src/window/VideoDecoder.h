#pragma once

#include <memory>
#include <string>

#include "platform/media/VideoBackend.h"
#include "window/Mp4Samples.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace nuko {

// Decodes the pictures of one H.264 video in an MP4 file into RGBA. The
// file's own sample table (Mp4Samples.h) feeds libavcodec: nothing is
// probed, and nothing the file names (playlists, other files, URLs) is ever
// opened.
#if defined(__EMSCRIPTEN__)
// The browser's decoder (window/web/) keeps none of this decoder's state.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-private-field"
#endif
class VideoDecoder {
 public:
  // Decodes the bytes of the file `name` (read through the content store).
  // Null with `error` set when they are not an MP4 file holding H.264 video,
  // or its pictures are larger than a picture may be (kMaxPicturePixels).
  static std::unique_ptr<VideoDecoder> open(std::string bytes, const std::string& name,
                                            std::string& error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // The picture shown `seconds` into the video: the last one whose time is
  // not after it (the first picture before that). Going back rewinds. Null
  // when no picture could be decoded.
  const VideoPicture* pictureAt(double seconds);
  double length() const { return length_; }

 private:
  VideoDecoder() = default;
  bool rewind();
  // Decodes the next picture into frame_; false at the end or on an error.
  bool decodeNext();
  // Sends the next sample of the track to the decoder; false when it cannot.
  bool sendNextSample();
  void convert();

  std::string bytes_;  // the file, which the samples point into
  Mp4VideoTrack track_;
  size_t nextSample_ = 0;  // the sample sent to the decoder next
#if defined(__EMSCRIPTEN__)
  int stream_ = -1;  // the browser's video element
#endif
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  double timeBase_ = 0;
  double length_ = 0;
  bool draining_ = false;
  bool ended_ = false;
  bool hasNext_ = false;   // frame_ holds a decoded picture not yet shown
  double nextTime_ = 0;    // its time
  double shownTime_ = -1;  // time of the picture in picture_, -1 for none
  VideoPicture picture_;
  uint64_t versions_ = 0;
};
#if defined(__EMSCRIPTEN__)
#pragma clang diagnostic pop
#endif

}  // namespace nuko
