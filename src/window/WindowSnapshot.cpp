/*
 * Turns pictures into PNG files along two separate paths that share no state. One reads the
 * renderer's current output back into memory, has cairo encode it into a string and hands that to
 * files::write. The other takes pixels the caller already holds, repacks them for libavcodec's
 * encoder and moves the result into place from a neighbouring .part file. SDL leaves the back
 * buffer undefined after a present, so a window must be saved between drawing and
 * SDL_RenderPresent.
 */
#include "window/WindowSnapshot.h"

#include <cairo.h>
extern "C" {
#include <libavcodec/avcodec.h>
}

#include <fstream>
#include <vector>

#include "platform/io/Files.h"

namespace nuko {

bool saveWindowPng(SDL_Renderer& renderer, const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(&renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL fills the rows and cairo reads them with this same stride, so the two agree on where each
  // row starts: 5120 bytes for a width of 1280.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w);
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * h);
  // The viewport decides what is read: the whole output.
  SDL_Rect all{0, 0, w, h};
  SDL_RenderSetViewport(&renderer, nullptr);
  // ARGB8888 is the 32-bit word cairo calls RGB24, so nothing needs converting; cairo ignores the
  // top byte, and the renderer's alpha cannot make the file transparent.
  if (SDL_RenderReadPixels(&renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), stride) != 0) {
    error = SDL_GetError();
    return false;
  }
  // The surface borrows the vector's memory, so `pixels` must outlive it. A surface that could not
  // be made passes its error on to the write below.
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB24, w, h, stride);
  std::string png;
  auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_status_t status = cairo_surface_write_to_png_stream(s, sink, &png);
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  return files::write(file, png, error);
}

bool savePixelsPng(const uint32_t* pixels, int width, int height, const std::filesystem::path& file,
                   std::string& error) {
  // The video library's PNG encoder at its quickest compression: a screen
  // of 1920x1080 in a few milliseconds, where the picture library's default
  // takes ten times as long.
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
  AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  bool ok = false;
  if (ctx && frame && packet) {
    ctx->width = width;
    ctx->height = height;
    ctx->pix_fmt = AV_PIX_FMT_RGB24;
    ctx->time_base = {1, 25};
    ctx->compression_level = 1;
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = width;
    frame->height = height;
    if (avcodec_open2(ctx, codec, nullptr) == 0 && av_frame_get_buffer(frame, 0) == 0) {
      for (int y = 0; y < height; ++y) {
        // The encoder's rows may be padded beyond 3 * width, so each start comes from linesize,
        // while the input rows are packed. A pixel 0x102030 becomes the bytes 0x10, 0x20, 0x30.
        uint8_t* row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
        const uint32_t* in = pixels + static_cast<ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
          row[3 * x] = static_cast<uint8_t>(in[x] >> 16);
          row[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
          row[3 * x + 2] = static_cast<uint8_t>(in[x]);
        }
      }
      if (avcodec_send_frame(ctx, frame) == 0 && avcodec_receive_packet(ctx, packet) == 0) {
        // Whole or not at all, but not synced to the disk: a tool's output,
        // written by the thousand, not a settings file.
        const std::filesystem::path part = file.string() + ".part";
        {
          std::ofstream out(part, std::ios::binary | std::ios::trunc);
          out.write(reinterpret_cast<const char*>(packet->data), packet->size);
          ok = static_cast<bool>(out);
        }
        std::error_code ec;
        if (ok) std::filesystem::rename(part, file, ec);
        // A failed rename leaves `ok` true, and remove() overwrites `ec`, so the failure has to be
        // put into `ok` here.
        if (!ok || ec) {
          std::filesystem::remove(part, ec);
          error = "cannot write " + file.string();
          ok = false;
        }
      } else {
        error = "the PNG encoder failed";
      }
    } else {
      error = "the PNG encoder cannot start";
    }
  } else {
    error = "no PNG encoder";
  }
  // Every outcome passes through here; these calls accept pointers that are still null.
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  return ok;
}

}  // namespace nuko
