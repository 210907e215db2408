// The picture of `nuko curves --png`: every easing curve as a grid of small
// labelled plots, drawn with cairo, which only the window build links.

#include "host/window/CurvesPicture.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/tween/Easing.h"

namespace nuko {

// Cairo calls are not checked one by one: an object in error ignores further drawing, and a
// surface in error makes the PNG write return its status, so the result is judged once, after that
// write.
int drawCurvesPicture(const std::string& file) {
  constexpr int kColumns = 6;
  constexpr double kCell = 180;
  constexpr double kPad = 22;
  // Rounded up, so that a partly filled last row still gets its height: 30 curves need (30 + 5) /
  // 6 = 5 rows, 31 need 6.
  const int rows = static_cast<int>((kCurves.size() + kColumns - 1) / kColumns);
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(kColumns * kCell), static_cast<int>(rows * kCell));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);

  for (size_t n = 0; n < kCurves.size(); ++n) {
    const CurveEntry& c = kCurves[n];
    // Cells fill from left to right, then downwards: curve 7 stands in column 1 of row 1, at
    // 180,180.
    const double x0 = static_cast<double>(n % kColumns) * kCell;
    const double y0 = static_cast<double>(n / kColumns) * kCell;
    // Values from -0.5 to 1.5 fit the overshooting curves; 0 and 1 are marked.
    const double left = x0 + kPad;
    const double width = kCell - 2 * kPad;
    const double top = y0 + kPad;
    const double height = kCell - 2 * kPad;
    // Cairo's y grows downwards, so the value is turned over. With a plot 136 px high, 1.5 lies on
    // its top edge, 1 lies 34 px below, 0 lies 102 px below and -0.5 on the bottom edge.
    auto yOf = [&](double v) { return top + height * (1.5 - v) / 2.0; };

    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, left, top, width, height);
    cairo_stroke(cr);
    for (double mark : {0.0, 1.0}) {
      cairo_move_to(cr, left, yOf(mark));
      cairo_line_to(cr, left + width, yOf(mark));
    }
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0.1, 0.3, 0.8);
    cairo_set_line_width(cr, 2);
    constexpr int kSteps = 200;
    // Both ends are included, 201 points in all, so the curve is drawn right up to time 1.
    for (int i = 0; i <= kSteps; ++i) {
      double t = static_cast<double>(i) / kSteps;
      // A curve that overshoots further runs flat along the edge of its plot instead of into the
      // next cell.
      double v = std::clamp(static_cast<double>(c.ease(static_cast<float>(t))), -0.5, 1.5);
      double x = left + width * t;
      if (i == 0) {
        cairo_move_to(cr, x, yOf(v));
      } else {
        cairo_line_to(cr, x, yOf(v));
      }
    }
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, left, y0 + kPad - 6);
    cairo_show_text(cr, std::string(c.name).c_str());

    // The axis values: the value on the left, the time below.
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_font_size(cr, 9);
    auto label = [&](const char* text, double x, double y, bool alignRight) {
      cairo_text_extents_t ext;
      cairo_text_extents(cr, text, &ext);
      // Right-aligned text ends at x; other text is centred on it.
      cairo_move_to(cr, alignRight ? x - ext.x_advance : x - ext.x_advance / 2, y);
      cairo_show_text(cr, text);
    };
    for (auto [value, text] : {std::pair{1.5, "1.5"}, std::pair{1.0, "1"}, std::pair{0.0, "0"},
                               std::pair{-0.5, "-0.5"}}) {
      label(text, left - 2, yOf(value) + 3, true);
    }
    label("t 0", left, top + height + 10, false);
    label("1", left + width, top + height + 10, false);
    // The font size belongs to the cairo context, so the next cell's name needs its 13 back after
    // the small axis labels.
    cairo_set_font_size(cr, 13);
  }

  cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
  // The context and the surface must both be gone before cairo's static data is reset, which is
  // allowed only when no cairo object is left. The status is a plain value and outlives them.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // Frees the font caches the labels filled (else reported as leaks).
  cairo_debug_reset_static_data();
  if (status != CAIRO_STATUS_SUCCESS) {
    std::cerr << fmt::format("nuko: cannot write {}: {}\n", file, cairo_status_to_string(status));
    return 1;
  }
  std::cout << fmt::format("nuko curves: wrote {} curves to {}\n", kCurves.size(), file);
  return 0;
}

}  // namespace nuko
