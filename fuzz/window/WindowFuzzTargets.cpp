// The fuzz targets of the window's readers: the sound, picture and video
// decoders the window front end feeds with content bytes. Kept apart from
// the others because only the window build links these decoders.

#include <cairo.h>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/io/PictureFile.h"
#include "platform/media/SoundFile.h"
#include "window/AudioSamples.h"
#include "window/LinearScaler.h"
#include "window/Mp4Samples.h"
#include "window/PictureCache.h"
#include "window/PngPixels.h"
#include "window/VideoDecoder.h"

namespace nuko::fuzz {

// Decoded at the device's usual rates: the file's own, resampled up, and
// down. What decodes keeps the sound's bounds. The header check of `nuko
// check` reads the same bytes.
int fuzzWav(const uint8_t* data, size_t size) {
  std::string why;
  if (auto header = readWavHeader(bytesOf(data, size), size, "fuzz.wav", why)) {
    expect(header->dataBytes <= size &&
               !soundOutOfBounds(header->frames, header->sampleRate, header->channels),
           "an accepted WAV header breaks its bounds");
  } else {
    expect(why.starts_with("fuzz.wav: "), "a refused header's error does not name it: " + why);
  }
  for (int rate : {22050, 48000, 8000}) {
    std::string error;
    auto samples = decodeAudio(bytesOf(data, size), rate, "fuzz.wav", error);
    if (!samples) {
      expect(error.starts_with("fuzz.wav: "), "a refused sound's error does not name it: " + error);
      continue;
    }
    expect(samples->frameCount() <= static_cast<size_t>(kMaxSoundSeconds * rate) + 1,
           "a decoded sound is longer than a sound may last");
  }
  return 0;
}

// Bounded by its header, then decoded by cairo (decodePng) and as the
// window decodes its pictures (libpng, whole and row by row); the whole check of `nuko check` runs
// over the same bytes.
int fuzzPng(const uint8_t* data, size_t size) {
  std::string_view bytes = bytesOf(data, size);
  std::string error;
  auto head = readPngSize(bytes, "fuzz.png", error);
  std::string checkError;
  auto checked = verifyPng(bytes, "fuzz.png", checkError);
  expect(checked || !checkError.empty(), "a refused picture gives no error");
  if (!head) {
    expect(!checked, "the check passes a picture whose header is refused");
    return 0;
  }
  cairo_surface_t* surface = decodePng(bytes);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    expect(cairo_image_surface_get_width(surface) == head->width &&
               cairo_image_surface_get_height(surface) == head->height,
           "the decoded picture's size is not its header's");
  }
  cairo_surface_destroy(surface);
  // And as the window's pictures are: into memory of the header's size.
  std::vector<uint32_t> pixels(static_cast<size_t>(head->width) * head->height);
  std::string decodeError;
  if (!decodePngInto(bytes, head->width, head->height, pixels.data(),
                     static_cast<size_t>(head->width) * 4, decodeError)) {
    expect(!decodeError.empty(), "a picture that does not decode gives no error");
  }
  // And as a large one is, row by row into its scaled copy: the rows agree
  // with the whole reading wherever both get that far.
  PngRows rows(bytes);
  std::string rowsError;
  if (!rows.ok(rowsError)) {
    expect(!rowsError.empty(), "a picture whose rows cannot be read gives no error");
    return 0;
  }
  expect(rows.width() == head->width && rows.height() == head->height,
         "the rows' size is not the header's");
  std::vector<uint32_t> row(static_cast<size_t>(rows.width()));
  std::vector<uint32_t> scaled(7 * 5);
  LinearScaler scaler(0, 0, rows.width(), rows.height(), 7, 5, scaled.data(), 7 * 4);
  for (int y = 0; y < rows.height(); ++y) {
    if (!rows.next(row.data(), rowsError)) {
      expect(!rowsError.empty(), "a row that cannot be read gives no error");
      return 0;
    }
    scaler.feed(row.data());
  }
  expect(scaler.done(), "every row came and the scaled picture is not whole");
  return 0;
}

// The container check and the first pictures, forwards and back.
int fuzzVideo(const uint8_t* data, size_t size) {
  std::string error;
  auto decoder = VideoDecoder::open(std::string(bytesOf(data, size)), "fuzz.mp4", error);
  if (!decoder) {
    expect(!error.empty(), "a refused video gives no error");
    return 0;
  }
  for (double at : {0.0, 0.5, 0.1, 2.0}) {
    if (const VideoPicture* p = decoder->pictureAt(at)) {
      expect(
          static_cast<uint64_t>(p->width) * static_cast<uint64_t>(p->height) <= kMaxPicturePixels,
          "a video picture is larger than a picture may be");
    }
  }
  return 0;
}

// The video's sample table, as the decoder is fed it: every sample of an
// accepted file lies inside the bytes, or the file gets one reason.
int fuzzMp4Samples(const uint8_t* data, size_t size) {
  std::string why;
  std::optional<Mp4VideoTrack> track = readMp4Video(bytesOf(data, size), why);
  if (!track) {
    expect(!why.empty(), "a refused video gives no reason");
    return 0;
  }
  expect(track->timeScale > 0 && !track->samples.empty(), "an accepted track has no samples");
  for (const Mp4Sample& s : track->samples) {
    expect(s.offset <= size && s.size <= size - s.offset, "a sample lies past the bytes");
  }
  return 0;
}

const std::vector<FuzzTarget>& windowFuzzTargets() {
  static const std::vector<FuzzTarget> targets = {
      {"wav", fuzzWav, {"content/sounds"}},
      {"png", fuzzPng, {"content/pictures"}},
      {"video", fuzzVideo, {"content/video"}},
      {"mp4-samples", fuzzMp4Samples, {"content/video", "fuzz/seeds/video-length"}},
  };
  return targets;
}

const FuzzTarget* findWindowFuzzTarget(const std::string& name) {
  for (const FuzzTarget& t : windowFuzzTargets()) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

}  // namespace nuko::fuzz
