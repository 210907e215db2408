// `nuko curves`: every easing curve sampled as a table, or drawn as a grid of
// small labelled plots (--png, drawn by the window build: see CurvesPicture)
// to compare curves side by side.

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

#include "host/commands/HostCommand.h"
#include "host/session/HostWindow.h"
#include "platform/tween/Easing.h"

namespace nuko {
namespace {

constexpr int kSamples = 20;  // t = 0, 0.05, ..., 1

int printTable() {
  std::cout << "name\tt\tvalue\n";
  for (const CurveEntry& c : kCurves) {
    for (int i = 0; i <= kSamples; ++i) {
      float t = static_cast<float>(i) / kSamples;
      std::cout << fmt::format("{}\t{:.2f}\t{:.6f}\n", c.name, t, c.ease(t));
    }
  }
  return 0;
}

}  // namespace

HostCommand curvesCommand() {
  return {"curves", "Print the easing curves as a table, or draw them (--png)", [](CLI::App& cmd) {
            auto png = std::make_shared<std::string>();
            cmd.add_option("--png", *png, "Draw the curves as a grid of small plots into FILE");
            return [png] { return png->empty() ? printTable() : paintCurves(*png); };
          }};
}

}  // namespace nuko
