#include "window/VideoFile.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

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

}  // namespace

AVFormatContext* openVideoFile(const std::filesystem::path& path, std::string& error) {
  const AVInputFormat* mp4 = av_find_input_format("mp4");
  if (!mp4) {
    error = "this build cannot read MP4";
    return nullptr;
  }
  // The file is opened here, through the file protocol alone; the demuxer
  // gets it as its only input and cannot open anything else.
  AVIOContext* pb = nullptr;
  AVDictionary* ioOptions = nullptr;
  av_dict_set(&ioOptions, "protocol_whitelist", "file", 0);
  int rc = avio_open2(&pb, ("file:" + path.string()).c_str(), AVIO_FLAG_READ, nullptr, &ioOptions);
  av_dict_free(&ioOptions);
  if (rc < 0) {
    error = videoFileError(rc);
    return nullptr;
  }
  AVFormatContext* ctx = avformat_alloc_context();
  if (!ctx) {
    avio_closep(&pb);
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
  if (rc < 0) {  // the context is freed, the file is ours to close
    avio_closep(&pb);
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
  AVIOContext* pb = ctx->pb;
  avformat_close_input(&ctx);
  avio_closep(&pb);
}

}  // namespace nuko
