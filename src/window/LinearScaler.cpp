#include "window/LinearScaler.h"

#include <algorithm>
#include <cmath>

namespace nuko {

std::vector<LinearScaler::Tap> LinearScaler::taps(int source, int scaled) {
  // Pixel centres line up: scaled pixel i samples the source at
  // (i + 0.5) * source / scaled - 0.5, held within the source's edges.
  std::vector<Tap> out(static_cast<size_t>(scaled));
  const double step = static_cast<double>(source) / scaled;
  for (int i = 0; i < scaled; ++i) {
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(source - 1));
    Tap& t = out[static_cast<size_t>(i)];
    t.from = std::min(static_cast<int>(at), source - 1);
    t.weight = t.from + 1 < source ? static_cast<uint32_t>(std::lround((at - t.from) * 256)) : 0;
  }
  return out;
}

LinearScaler::LinearScaler(int x, int y, int w, int h, int width, int height, uint32_t* out,
                           size_t pitch)
    : x_(x),
      y_(y),
      h_(h),
      width_(width),
      height_(height),
      out_(out),
      pitch_(pitch),
      columns_(taps(w, width)),
      lines_(taps(h, height)),
      wanted_(static_cast<size_t>(h)) {
  for (const Tap& t : lines_) {
    wanted_[static_cast<size_t>(t.from)] = true;
    if (t.weight > 0) wanted_[static_cast<size_t>(t.from) + 1] = true;
  }
  for (auto& row : across_) row.resize(static_cast<size_t>(width));
}

namespace {

// `a` and `b` weighed (256 - weight) to weight, two channels at once, each
// in a lane of 16 bits (255 * 256 at most), rounded to 8 bits.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
  constexpr uint32_t kLanes = 0x00ff00ff, kHalf = 0x00800080;
  const uint32_t keep = 256 - weight;
  const uint32_t br = (((a & kLanes) * keep + (b & kLanes) * weight + kHalf) >> 8) & kLanes;
  const uint32_t ga = (((a >> 8) & kLanes) * keep + ((b >> 8) & kLanes) * weight + kHalf) & ~kLanes;
  return br | ga;
}

}  // namespace

void LinearScaler::feed(const uint32_t* row) {
  const int k = fed_++ - y_;  // the row within the part
  if (k < 0 || k >= h_ || !wanted_[static_cast<size_t>(k)]) return;
  // Rows a scaled row mixes from are next to each other, so the two kept
  // are always the two it needs.
  uint32_t* mixed = across_[k & 1].data();
  const uint32_t* part = row + x_;
  for (int i = 0; i < width_; ++i) {
    const Tap& t = columns_[static_cast<size_t>(i)];
    mixed[i] = t.weight ? mix(part[t.from], part[t.from + 1], t.weight) : part[t.from];
  }
  for (; written_ < height_; ++written_) {
    const Tap& t = lines_[static_cast<size_t>(written_)];
    if (t.from + (t.weight ? 1 : 0) > k) break;
    const uint32_t* top = across_[t.from & 1].data();
    auto* to = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(out_) +
                                           static_cast<size_t>(written_) * pitch_);
    if (!t.weight) {
      std::copy_n(top, width_, to);
      continue;
    }
    const uint32_t* bottom = across_[(t.from + 1) & 1].data();
    for (int i = 0; i < width_; ++i) to[i] = mix(top[i], bottom[i], t.weight);
  }
}

}  // namespace nuko
