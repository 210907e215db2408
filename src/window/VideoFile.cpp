/*
 * Opens an MP4 held in memory with libavformat and returns a demuxer context with its streams
 * probed, or null with the reason in `error`. A heap-allocated MemoryInput owns the bytes and the
 * read position; the AVIOContext carries it as its opaque pointer, and the two callbacks read and
 * seek through it. A returned context must be released with closeVideoFile, because libavformat
 * leaves a custom input for its owner to free.
 */
#include "window/VideoFile.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <cstring>

namespace nuko {

namespace {

std::string videoFileError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// The demuxer asks through this for any file besides the one opened.
int refuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

// The file's bytes, which the demuxer reads through the callbacks below.
struct MemoryInput {
  std::string bytes;
  int64_t at = 0;
};

int readInput(void* self, uint8_t* out, int size) {
  auto* in = static_cast<MemoryInput*>(self);
  int64_t left = static_cast<int64_t>(in->bytes.size()) - in->at;
  // The end is reported as AVERROR_EOF, since libavformat does not take a read of 0 bytes as the
  // end.
  if (left <= 0) return AVERROR_EOF;
  // With 100 bytes left and 32768 asked for, 100 are copied and the next call reports the end.
  int n = static_cast<int>(std::min<int64_t>(left, size));
  std::memcpy(out, in->bytes.data() + in->at, static_cast<size_t>(n));
  in->at += n;
  return n;
}

int64_t seekInput(void* self, int64_t offset, int whence) {
  auto* in = static_cast<MemoryInput*>(self);
  auto size = static_cast<int64_t>(in->bytes.size());
  // A size query must leave the position as it is, so it is answered before any seeking.
  if (whence & AVSEEK_SIZE) return size;
  int64_t base = (whence & 3) == SEEK_CUR ? in->at : (whence & 3) == SEEK_END ? size : 0;
  int64_t to = base + offset;
  // Seeking exactly to the end is allowed; a refused seek keeps the old position.
  if (to < 0 || to > size) return AVERROR(EINVAL);
  in->at = to;
  return to;
}

// Frees the buffer through the context, as libavformat may have replaced the one first allocated,
// and avio_context_free does not release it.
void closeInput(AVIOContext*& pb) {
  if (!pb) return;
  delete static_cast<MemoryInput*>(pb->opaque);
  av_freep(&pb->buffer);
  avio_context_free(&pb);
}

}  // namespace

AVFormatContext* openVideoFile(std::string bytes, std::string& error) {
  const AVInputFormat* mp4 = av_find_input_format("mp4");
  if (!mp4) {
    error = "this build cannot read MP4";
    return nullptr;
  }
  // The demuxer gets the bytes as its only input and cannot open anything
  // else.
  constexpr int kBufferBytes = 32768;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
  auto* input = new MemoryInput{std::move(bytes)};
  AVIOContext* pb =
      buffer ? avio_alloc_context(buffer, kBufferBytes, 0, input, readInput, nullptr, seekInput)
             : nullptr;
  if (!pb) {
    av_free(buffer);
    delete input;
    error = "out of memory";
    return nullptr;
  }
  int rc = 0;
  AVFormatContext* ctx = avformat_alloc_context();
  if (!ctx) {
    closeInput(pb);
    error = "out of memory";
    return nullptr;
  }
  ctx->pb = pb;
  ctx->flags |= AVFMT_FLAG_CUSTOM_IO;
  ctx->io_open = refuseOtherFiles;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "enable_drefs", "0", 0);
  av_dict_set(&options, "use_absolute_path", "0", 0);
  rc = avformat_open_input(&ctx, nullptr, mp4, &options);
  av_dict_free(&options);
  if (rc < 0) {  // the context is freed, the input is ours to close
    closeInput(pb);
    error = "not an MP4 file: " + videoFileError(rc);
    return nullptr;
  }
  rc = avformat_find_stream_info(ctx, nullptr);
  if (rc < 0) {
    closeVideoFile(ctx);
    error = videoFileError(rc);
    return nullptr;
  }
  bool h264 = false;
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    const AVCodecParameters* par = ctx->streams[i]->codecpar;
    h264 = h264 || (par->codec_type == AVMEDIA_TYPE_VIDEO && par->codec_id == AV_CODEC_ID_H264);
  }
  if (!h264) {
    closeVideoFile(ctx);
    error = "no H.264 video in the file";
    return nullptr;
  }
  return ctx;
}

void closeVideoFile(AVFormatContext*& ctx) {
  if (!ctx) return;
  // Taken first, because avformat_close_input frees the context and nulls `ctx`, while the input
  // must outlive that call.
  AVIOContext* pb = ctx->pb;
  avformat_close_input(&ctx);
  closeInput(pb);
}

}  // namespace nuko
