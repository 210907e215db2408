/*
 * Checks PNG files without keeping their pixels. readPngSize takes the size from fixed offsets at
 * the start, and verifyPng begins with it, so a size out of bounds is refused before zlib is set
 * up. verifyPng then walks the chunks in file order: the header fixes how many bytes the picture
 * data must inflate to, the IDAT bodies feed one shared zlib stream, and the running count is
 * compared with that number. The first problem ends the walk with a message in `error`.
 */
#include "platform/io/PictureFile.h"

#include <fmt/format.h>
#include <zlib.h>

#include <array>
#include <cstring>

namespace nuko {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t be32(std::string_view b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// Bytes of filtered picture data for a `w` by `h` pass: a filter byte, then
// the packed pixels, per row.
uint64_t passBytes(uint64_t w, uint64_t h, uint64_t bitsPerPixel) {
  // An empty pass has no filter bytes either, so its rows must not count.
  if (w == 0 || h == 0) return 0;
  // Rows are padded to whole bytes: 10 by 3 pixels of 1 bit take 3 * (1 + 2) = 9 bytes.
  return h * (1 + (w * bitsPerPixel + 7) / 8);
}

}  // namespace

std::optional<PictureSize> readPngSize(std::string_view head, std::string_view name,
                                       std::string& error) {
  // The width starts at byte 16, after the signature, the chunk length and its type, and the
  // height ends at byte 24.
  if (head.size() < 24 || std::memcmp(head.data(), kSignature, 8) != 0 ||
      head.substr(12, 4) != "IHDR") {
    error = fmt::format("{}: not a PNG picture", name);
    return std::nullopt;
  }
  uint64_t w = be32(head, 16), h = be32(head, 20);
  if (w == 0 || h == 0) {
    error = fmt::format("{}: a PNG picture of {}x{} pixels shows nothing", name, w, h);
    return std::nullopt;
  }
  // Both factors are below 2^32, so the 64-bit product cannot overflow, and passing the limit
  // means that each side fits an int.
  if (w * h > kMaxPicturePixels) {
    error = fmt::format("{}: {}x{} pixels is more than the {} pixels a picture may have", name, w,
                        h, kMaxPicturePixels);
    return std::nullopt;
  }
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PictureSize> verifyPng(std::string_view bytes, std::string_view name,
                                     std::string& error) {
  auto size = readPngSize(bytes, name, error);
  if (!size) return std::nullopt;
  auto fail = [&](const std::string& what) {
    error = fmt::format("{}: {}", name, what);
    return std::nullopt;
  };
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return fail("cannot be inflated (out of memory)");
  // Frees the zlib state on every return below; it is declared only once inflateInit has
  // succeeded.
  struct End {
    z_stream& z;
    ~End() { inflateEnd(&z); }
  } end{z};
  uint64_t expected = 0;
  uint64_t inflated = 0;
  bool header = false, palette = false, data = false, dataDone = false, ended = false;
  int colorType = 0;
  std::array<unsigned char, 65536> scratch{};
  size_t at = 8;
  while (!ended) {
    // A chunk takes 12 bytes besides its body: length, type and checksum. Checking for them first
    // keeps the subtraction in the length test below from wrapping.
    if (bytes.size() - at < 12) return fail("truncated (a chunk is cut off)");
    uint32_t length = be32(bytes, at);
    std::string_view type = bytes.substr(at + 4, 4);
    if (length > bytes.size() - at - 12) {
      return fail(fmt::format("truncated (chunk \"{}\" is cut off)", type));
    }
    std::string_view body = bytes.substr(at + 8, length);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(length));
    if (crc != be32(bytes, at + 8 + length)) {
      return fail(fmt::format("damaged (chunk \"{}\" fails its checksum)", type));
    }
    at += 12 + length;
    if (!header) {
      // A length of 13 makes body[8] to body[12] readable below.
      if (type != "IHDR" || length != 13) return fail("not a PNG picture");
      int depth = static_cast<unsigned char>(body[8]);
      colorType = static_cast<unsigned char>(body[9]);
      int channels = 0;
      bool depthFits = false;
      switch (colorType) {
        case 0:
          channels = 1,
          depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
          break;
        case 3:
          channels = 1, depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
          break;
        case 2:
          channels = 3, depthFits = depth == 8 || depth == 16;
          break;
        case 4:
          channels = 2, depthFits = depth == 8 || depth == 16;
          break;
        case 6:
          channels = 4, depthFits = depth == 8 || depth == 16;
          break;
        default:
          break;
      }
      // An unknown colour type leaves depthFits false and is refused here too.
      if (!depthFits || body[10] != 0 || body[11] != 0 ||
          static_cast<unsigned char>(body[12]) > 1) {
        return fail("has a header no decoder reads");
      }
      uint64_t bpp = static_cast<uint64_t>(channels) * depth;
      uint64_t w = static_cast<uint64_t>(size->width), h = static_cast<uint64_t>(size->height);
      if (body[12] == 0) {
        expected = passBytes(w, h, bpp);
      } else {
        // The seven passes of interlacing: first column and row, and steps.
        static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                              {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                              {0, 1, 1, 2}};
        for (const auto& p : kPasses) {
          // Rounds up the columns from the pass's first one on: for the second pass, a width of 5
          // gives (5 - 4 + 7) / 8 = 1 and a width of 4 gives 0. The test keeps the unsigned
          // subtraction from wrapping.
          uint64_t pw = w > static_cast<uint64_t>(p[0]) ? (w - p[0] + p[2] - 1) / p[2] : 0;
          uint64_t ph = h > static_cast<uint64_t>(p[1]) ? (h - p[1] + p[3] - 1) / p[3] : 0;
          expected += passBytes(pw, ph, bpp);
        }
      }
      header = true;
    } else if (type == "PLTE") {
      palette = true;
    } else if (type == "IDAT") {
      // dataDone is set by the end of the zlib stream or by an ancillary chunk after the data, so
      // the order IDAT, tEXt, IDAT is refused.
      if (data && dataDone) return fail("has picture data after its end");
      if (colorType == 3 && !palette) return fail("has no palette for its colours");
      data = true;
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
      z.avail_in = static_cast<uInt>(body.size());
      while (z.avail_in > 0 && !dataDone) {
        z.next_out = scratch.data();
        z.avail_out = static_cast<uInt>(scratch.size());
        int rc = inflate(&z, Z_NO_FLUSH);
        // The output is only counted; each round overwrites scratch, so the buffer stays the same
        // for any picture size.
        inflated += scratch.size() - z.avail_out;
        if (inflated > expected) {
          return fail(fmt::format("holds more picture data than its {}x{} pixels", size->width,
                                  size->height));
        }
        if (rc == Z_STREAM_END) {
          dataDone = true;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
          return fail("damaged (its picture data does not inflate)");
        } else if (rc == Z_BUF_ERROR && z.avail_out != 0) {
          break;  // wants the next chunk
        }
      }
    } else if (type == "IEND") {
      ended = true;
    } else if (data && !dataDone && type != "IEND") {
      // Ancillary chunks may follow the data; the data must be whole by then.
      dataDone = true;
    }
  }
  if (!data) return fail("holds no picture data");
  // For 2 by 2 pixels of 8-bit RGB without interlacing, expected is 2 * (1 + 6) = 14 bytes.
  if (inflated != expected) {
    return fail(
        fmt::format("truncated (its picture data ends after {} of {} bytes)", inflated, expected));
  }
  return size;
}

}  // namespace nuko
