// The browser build's video pictures: the browser's own <video> element
// decodes the H.264 (there is no codec library for the browser), and each
// picture it shows is drawn onto a canvas and copied into the stream's
// texture. The element plays muted (the story's sound plays through the
// audio device) and follows the runtime's clock: it is moved to the asked
// time whenever it has drifted more than a frame or two from it.

#include <emscripten.h>

#include "platform/io/PictureFile.h"
#include "platform/media/Mp4Header.h"
#include "window/VideoDecoder.h"

namespace nuko {

namespace {
// clang-format off
EM_JS(int, webVideoOpen, (const uint8_t* bytes, int size), {
  const videos = Module.nukoVideos || (Module.nukoVideos = { next: 1, all: {} });
  const id = videos.next++;
  const video = document.createElement('video');
  video.muted = true;
  video.playsInline = true;
  video.preload = 'auto';
  const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: 'video/mp4' });
  video.src = URL.createObjectURL(blob);
  const canvas = document.createElement('canvas');
  videos.all[id] = { video, canvas, context: canvas.getContext('2d', { willReadFrequently: true }) };
  return id;
});

EM_JS(void, webVideoClose, (int id), {
  const v = Module.nukoVideos && Module.nukoVideos.all[id];
  if (!v) return;
  v.video.pause();
  URL.revokeObjectURL(v.video.src);
  v.video.removeAttribute('src');
  delete Module.nukoVideos.all[id];
});

// Moves the element to `seconds` when it has drifted from there, and says
// whether it shows a picture: 0 none yet, 1 the one copied last, 2 a new one
// (its size in `width` and `height`).
EM_JS(int, webVideoSeek, (int id, double seconds, int* width, int* height), {
  const v = Module.nukoVideos && Module.nukoVideos.all[id];
  if (!v || v.video.error) return 0;
  const video = v.video;
  if (!v.started) {
    // Played along (muted, so the browser allows it) rather than moved
    // frame by frame; a browser that will not play it is moved instead.
    v.started = true;
    const playing = video.play();
    if (playing) playing.catch(function() {});
  }
  const drift = video.paused ? 0.05 : 0.25;
  if (video.readyState >= 1 && !video.seeking && Math.abs(video.currentTime - seconds) > drift) {
    video.currentTime = seconds;
  }
  if (video.readyState < 2 || video.videoWidth === 0) return 0;
  HEAP32[width >> 2] = video.videoWidth;
  HEAP32[height >> 2] = video.videoHeight;
  return video.currentTime === v.copied ? 1 : 2;
});

// Draws the shown picture into `rgba` (width * height * 4 bytes).
EM_JS(void, webVideoPicture, (int id, uint8_t* rgba, int width, int height), {
  const v = Module.nukoVideos.all[id];
  if (v.canvas.width !== width || v.canvas.height !== height) {
    v.canvas.width = width;
    v.canvas.height = height;
  }
  v.context.drawImage(v.video, 0, 0, width, height);
  HEAPU8.set(v.context.getImageData(0, 0, width, height).data, rgba);
  v.copied = v.video.currentTime;
  Module.nukoVideos.pictures = (Module.nukoVideos.pictures || 0) + 1;
});
// clang-format on
}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::open(std::string bytes, const std::string& name,
                                                 std::string& error) {
  std::string why;
  auto length = mp4Length(std::string_view(bytes), why);
  if (!length) {
    error = "cannot open " + name + ": " + why;
    return nullptr;
  }
  std::unique_ptr<VideoDecoder> d(new VideoDecoder);
  d->length_ = *length;
  d->stream_ =
      webVideoOpen(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
  return d;
}

VideoDecoder::~VideoDecoder() {
  if (stream_ > 0) webVideoClose(stream_);
}

const VideoPicture* VideoDecoder::pictureAt(double seconds) {
  int w = 0, h = 0;
  const int shown = webVideoSeek(stream_, seconds, &w, &h);
  if (shown != 2) return picture_.rgba.empty() ? nullptr : &picture_;
  if (static_cast<uint64_t>(w) * h > kMaxPicturePixels) return nullptr;
  picture_.width = w;
  picture_.height = h;
  picture_.rgba.resize(static_cast<size_t>(w) * h * 4);
  webVideoPicture(stream_, picture_.rgba.data(), w, h);
  picture_.version = ++versions_;
  return &picture_;
}

bool VideoDecoder::rewind() {
  return true;
}
bool VideoDecoder::decodeNext() {
  return false;
}
void VideoDecoder::convert() {}

}  // namespace nuko
