#include "window/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

#include <cstdint>
#include <cstring>

#include "platform/io/PictureFile.h"
#include "platform/media/Mp4Header.h"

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
  // Read as the runtime reads every video: MP4 holding H.264, these bytes
  // only; nothing the file names is opened.
  std::string why;
  std::optional<Mp4VideoTrack> track = readMp4Video(bytes, why);
  if (!track) {
    error = "cannot open " + name + ": " + why;
    return nullptr;
  }
  d->bytes_ = std::move(bytes);
  d->track_ = std::move(*track);
  d->timeBase_ = 1.0 / d->track_.timeScale;
  std::string lengthWhy;
  if (std::optional<double> length = mp4Length(d->bytes_, lengthWhy); length && *length > 0) {
    d->length_ = *length;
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
  // The decoder's configuration is the avcC record, which libavcodec reads
  // with zeros past its end.
  const std::string& avcC = d->track_.avcC;
  d->codec_->extradata =
      static_cast<uint8_t*>(av_mallocz(avcC.size() + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!d->codec_->extradata) {
    error = "out of memory";
    return nullptr;
  }
  std::memcpy(d->codec_->extradata, avcC.data(), avcC.size());
  d->codec_->extradata_size = static_cast<int>(avcC.size());
  d->codec_->width = d->track_.width;
  d->codec_->height = d->track_.height;
  d->codec_->pkt_timebase =
      AVRational{1, static_cast<int>(std::min<uint32_t>(d->track_.timeScale, INT32_MAX))};
  // One thread: pictures are small, and the runtime owns no threads.
  d->codec_->thread_count = 1;
  int rc = avcodec_open2(d->codec_, codec, nullptr);
  if (rc < 0) {
    error = "cannot decode " + name + ": " + avError(rc);
    return nullptr;
  }
  if (d->codec_->width <= 0 || d->codec_->height <= 0) {
    error = name + " has no picture size";
    return nullptr;
  }
  if (static_cast<uint64_t>(d->codec_->width) * static_cast<uint64_t>(d->codec_->height) >
      kMaxPicturePixels) {
    error = fmt::format("{}: {}x{} pixels is more than the {} pixels a picture may have", name,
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
}

bool VideoDecoder::rewind() {
  nextSample_ = 0;
  avcodec_flush_buffers(codec_);
  draining_ = false;
  ended_ = false;
  hasNext_ = false;
  shownTime_ = -1;
  return true;
}

bool VideoDecoder::sendNextSample() {
  const Mp4Sample& s = track_.samples[nextSample_++];
  // A packet of its own, zeros after the picture's bytes as libavcodec reads.
  if (s.size > INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE ||
      av_new_packet(packet_, static_cast<int>(s.size)) < 0) {
    return false;
  }
  std::memcpy(packet_->data, bytes_.data() + s.offset, s.size);
  packet_->dts = s.decodeTime;
  packet_->pts = s.presentationTime;
  if (s.sync) packet_->flags |= AV_PKT_FLAG_KEY;
  avcodec_send_packet(codec_, packet_);
  av_packet_unref(packet_);
  return true;
}

bool VideoDecoder::decodeNext() {
  if (ended_) return false;
  for (;;) {
    int rc = avcodec_receive_frame(codec_, frame_);
    if (rc == 0) {
      int64_t pts = frame_->best_effort_timestamp;
      nextTime_ =
          pts == AV_NOPTS_VALUE
              ? (shownTime_ < 0 ? 0 : shownTime_)
              : (static_cast<double>(pts) - static_cast<double>(track_.startShift)) * timeBase_;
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
    // Feed the next sample (or the end, to drain).
    if (nextSample_ >= track_.samples.size() || !sendNextSample()) {
      draining_ = true;
      avcodec_send_packet(codec_, nullptr);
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
