#include "platform/media/MediaFile.h"

// The browser build has no demuxer of its own: the browser plays the video
// (and Mp4Length reads its length), so only the descriptions are built there.
#if !defined(__EMSCRIPTEN__)
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/scene/LoadContext.h"

namespace nuko {

#if !defined(__EMSCRIPTEN__)
namespace {

std::string mediaError(int code) {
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
  if (left <= 0) return AVERROR_EOF;
  int n = static_cast<int>(std::min<int64_t>(left, size));
  std::memcpy(out, in->bytes.data() + in->at, static_cast<size_t>(n));
  in->at += n;
  return n;
}

int64_t seekInput(void* self, int64_t offset, int whence) {
  auto* in = static_cast<MemoryInput*>(self);
  auto size = static_cast<int64_t>(in->bytes.size());
  if (whence & AVSEEK_SIZE) return size;
  int64_t base = (whence & 3) == SEEK_CUR ? in->at : (whence & 3) == SEEK_END ? size : 0;
  int64_t to = base + offset;
  if (to < 0 || to > size) return AVERROR(EINVAL);
  in->at = to;
  return to;
}

void closeInput(AVIOContext*& pb) {
  if (!pb) return;
  delete static_cast<MemoryInput*>(pb->opaque);
  av_freep(&pb->buffer);
  avio_context_free(&pb);
}

}  // namespace
#endif

std::optional<MediaDescription> describeMedia(ResourceStore& store, const std::string& name,
                                              bool allowLength, std::string& error) {
  std::filesystem::path p(name);
  MediaDescription d;
  if (p.has_extension() && p.extension() != ".json") {
    d.file = name;
    d.clipName = p.stem().string();
    return d;
  }
  std::string file = p.extension() == ".json" ? name : name + ".json";
  auto doc = store.readJson(file, error);
  if (!doc) return std::nullopt;
  LoadContext ctx(&store, file);
  if (!doc->is_object()) {
    ctx.fail("a clip description is an object");
    error = ctx.error();
    return std::nullopt;
  }
  d.clipName = std::filesystem::path(name).stem().string();
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    const Json& v = it.value();
    if (it.key() == "kind") continue;  // tools may tag it; not needed here
    if (it.key() == "file" && v.is_string()) {
      d.file = v.get<std::string>();
    } else if (it.key() == "name" && v.is_string() && !v.get<std::string>().empty()) {
      d.clipName = v.get<std::string>();
    } else if (allowLength && it.key() == "length" && v.is_number() && v.get<double>() >= 0) {
      d.length = v.get<double>();
    } else if (it.key() == "file" || it.key() == "name" || (allowLength && it.key() == "length")) {
      ctx.fail(it.key() == "length" ? "expected a length in seconds, 0 or more"
                                    : "expected a non-empty string");
      error = ctx.error();
      return std::nullopt;
    } else {
      ctx.fail("a clip description has no key \"" + it.key() + "\"");
      error = ctx.error();
      return std::nullopt;
    }
  }
  if (!d.file && !d.length) {
    ctx.fail(allowLength ? "a clip description names its \"file\" or its \"length\""
                         : "a clip description names its \"file\"");
    error = ctx.error();
    return std::nullopt;
  }
  return d;
}

#if !defined(__EMSCRIPTEN__)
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
    error = "not an MP4 file: " + mediaError(rc);
    return nullptr;
  }
  rc = avformat_find_stream_info(ctx, nullptr);
  if (rc < 0) {
    closeVideoFile(ctx);
    error = mediaError(rc);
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
  closeInput(pb);
}

#endif

}  // namespace nuko
