#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuko {

// Scales a part of a picture by linear filtering, as SDL's renderers scale a
// texture they draw, from the picture's rows fed one at a time from the top:
// each scaled row is written as soon as the two rows it mixes from have come,
// so a picture scaled as it is decoded never has all its pixels in memory.
// Pixels are 0xAARRGGBB words, the channels mixed as they are (not multiplied
// by alpha), as SDL mixes them.
class LinearScaler {
 public:
  // The part [x, x + w) x [y, y + h) of the picture, scaled to `width` x
  // `height` pixels written into `out`, rows `pitch` bytes apart.
  LinearScaler(int x, int y, int w, int h, int width, int height, uint32_t* out, size_t pitch);

  // How many of the picture's rows, from the top, the part needs.
  int rowsWanted() const { return y_ + h_; }
  // The picture's next row (at least x + w pixels).
  void feed(const uint32_t* row);
  // Whether every scaled row has been written.
  bool done() const { return written_ == height_; }

 private:
  // Where a scaled pixel or row mixes from: `from` and the next, weighing
  // the next `weight` 256ths.
  struct Tap {
    int from = 0;
    uint32_t weight = 0;
  };
  static std::vector<Tap> taps(int source, int scaled);

  int x_, y_, h_, width_, height_;
  uint32_t* out_;
  size_t pitch_;
  std::vector<Tap> columns_;
  std::vector<Tap> lines_;
  // The part's rows that some scaled row mixes from.
  std::vector<bool> wanted_;
  // The last two wanted rows, scaled across.
  std::vector<uint32_t> across_[2];
  int fed_ = 0;
  int written_ = 0;
};

}  // namespace nuko
