#include "window/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

#include "platform/io/PictureFile.h"
#include "window/VideoFile.h"

namespace nuko {

namespace {

std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::open(std::string bytes, const std::string& name,
                                                 std::string& error) {
  std::unique_ptr<VideoDecoder> d(new VideoDecoder);
  // Opened as the runtime opens every video: MP4 forced, these bytes only.
  std::string why;
  const std::string file = name;
  d->format_ = openVideoFile(std::move(bytes), why);
  if (!d->format_) {
    error = "cannot open " + file + ": " + why;
    return nullptr;
  }
  int index = av_find_best_stream(d->format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0 || d->format_->streams[index]->codecpar->codec_id != AV_CODEC_ID_H264) {
    error = file + " holds no H.264 video";
    return nullptr;
  }
  d->stream_ = index;
  AVStream* stream = d->format_->streams[index];
  d->timeBase_ = av_q2d(stream->time_base);
  if (d->format_->duration != AV_NOPTS_VALUE && d->format_->duration > 0) {
    d->length_ = static_cast<double>(d->format_->duration) / AV_TIME_BASE;
  }
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  if (!codec) {
    error = "no H.264 decoder";
    return nullptr;
  }
  d->codec_ = avcodec_alloc_context3(codec);
  d->frame_ = av_frame_alloc();
  d->packet_ = av_packet_alloc();
  if (!d->codec_ || !d->frame_ || !d->packet_) {
    error = "out of memory";
    return nullptr;
  }
  avcodec_parameters_to_context(d->codec_, stream->codecpar);
  // One thread: pictures are small, and the runtime owns no threads.
  d->codec_->thread_count = 1;
  int rc = avcodec_open2(d->codec_, codec, nullptr);
  if (rc < 0) {
    error = "cannot decode " + file + ": " + avError(rc);
    return nullptr;
  }
  if (d->codec_->width <= 0 || d->codec_->height <= 0) {
    error = file + " has no picture size";
    return nullptr;
  }
  if (static_cast<uint64_t>(d->codec_->width) * static_cast<uint64_t>(d->codec_->height) >
      kMaxPicturePixels) {
    error = fmt::format("{}: {}x{} pixels is more than the {} pixels a picture may have", file,
                        d->codec_->width, d->codec_->height, kMaxPicturePixels);
    return nullptr;
  }
  return d;
}

VideoDecoder::~VideoDecoder() {
  sws_freeContext(sws_);
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&codec_);
  closeVideoFile(format_);
}

bool VideoDecoder::rewind() {
  if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  avcodec_flush_buffers(codec_);
  draining_ = false;
  ended_ = false;
  hasNext_ = false;
  shownTime_ = -1;
  return true;
}

bool VideoDecoder::decodeNext() {
  if (ended_) return false;
  for (;;) {
    int rc = avcodec_receive_frame(codec_, frame_);
    if (rc == 0) {
      int64_t pts = frame_->best_effort_timestamp;
      nextTime_ = pts == AV_NOPTS_VALUE ? (shownTime_ < 0 ? 0 : shownTime_) : pts * timeBase_;
      if (format_->streams[stream_]->start_time != AV_NOPTS_VALUE) {
        nextTime_ -= format_->streams[stream_]->start_time * timeBase_;
      }
      hasNext_ = true;
      return true;
    }
    if (rc != AVERROR(EAGAIN)) {
      ended_ = true;  // AVERROR_EOF once drained, or a broken stream
      return false;
    }
    if (draining_) {
      ended_ = true;
      return false;
    }
    // Feed the next packet of our stream (or the end, to drain).
    for (;;) {
      rc = av_read_frame(format_, packet_);
      if (rc < 0) {
        draining_ = true;
        avcodec_send_packet(codec_, nullptr);
        break;
      }
      bool ours = packet_->stream_index == stream_;
      if (ours) rc = avcodec_send_packet(codec_, packet_);
      av_packet_unref(packet_);
      if (ours) break;
    }
  }
}

void VideoDecoder::convert() {
  int w = frame_->width, h = frame_->height;
  // A stream may change its size midway: each picture keeps the bound.
  if (w <= 0 || h <= 0 || static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxPicturePixels) {
    hasNext_ = false;
    return;
  }
  sws_ = sws_getCachedContext(sws_, w, h, static_cast<AVPixelFormat>(frame_->format), w, h,
                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws_) return;
  picture_.width = w;
  picture_.height = h;
  picture_.rgba.resize(static_cast<size_t>(w) * h * 4);
  uint8_t* dst[4] = {picture_.rgba.data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {w * 4, 0, 0, 0};
  sws_scale(sws_, frame_->data, frame_->linesize, 0, h, dst, dstStride);
  picture_.version = ++versions_;
  shownTime_ = nextTime_;
  hasNext_ = false;
}

const VideoPicture* VideoDecoder::pictureAt(double seconds) {
  if (seconds < 0) seconds = 0;
  if (shownTime_ >= 0 && seconds < shownTime_) rewind();
  // The first picture shows from the start, whatever its time stamp.
  if (shownTime_ < 0) {
    if (!hasNext_ && !decodeNext()) return nullptr;
    convert();
  }
  // Skip ahead to the last picture due by now.
  for (;;) {
    if (!hasNext_ && !decodeNext()) break;
    if (nextTime_ > seconds) break;
    convert();
  }
  return picture_.version ? &picture_ : nullptr;
}

}  // namespace nuko
