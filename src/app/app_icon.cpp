/*
 * Draws the 32-pixel window icon in code. For each pixel centre it measures the distance to a
 * quadratic curve and to a dot. It blends the dark background toward violet with a soft glow, then
 * lightens the cores toward white. Alpha comes from a rounded square's coverage.
 */
#include "app/app_icon.h"

#include <algorithm>
#include <cmath>

namespace glidemark::app {

namespace {

constexpr int kSize = 32;
constexpr double kCorner = 7.0;

struct Colour {
  double r, g, b;
};

constexpr Colour kBackground{0.07, 0.06, 0.10};
constexpr Colour kViolet{0.62, 0.50, 1.0};

// Coverage of the rounded square at a pixel centre, with a one-pixel soft edge.
double square_coverage(double x, double y) {
  // dx and dy measure how far the point lies past the inner square, inset by kCorner; they are
  // zero inside it. With kSize 32 and kCorner 7, that square spans 9 to 23.
  const double dx = std::max(std::abs(x - kSize / 2.0) - (kSize / 2.0 - kCorner), 0.0);
  const double dy = std::max(std::abs(y - kSize / 2.0) - (kSize / 2.0 - kCorner), 0.0);
  // Outside is the signed distance to the rounded edge. Then 0.5 - outside, clamped, ramps over
  // one pixel: 0.5 px inside the edge gives 1, and 0.5 px outside gives 0.
  const double outside = std::hypot(dx, dy) - kCorner;
  return std::clamp(0.5 - outside, 0.0, 1.0);
}

// Distance from a point to the arc from (7, 22) through the control point (16, 7) to (25, 22).
double distance_to_curve(double x, double y) {
  double best = 1e9;
  // Sampling 201 points along the curve approximates the nearest distance instead of solving for
  // it; the steps are a small fraction of a pixel.
  for (int i = 0; i <= 200; ++i) {
    const double t = i / 200.0;
    const double u = 1.0 - t;
    const double cx = u * u * 7.0 + 2 * u * t * 16.0 + t * t * 25.0;
    const double cy = u * u * 22.0 + 2 * u * t * 7.0 + t * t * 22.0;
    best = std::min(best, std::hypot(x - cx, y - cy));
  }
  return best;
}

std::uint8_t channel(double value) {
  // Clamping first keeps blended values within 0 to 255, so the cast cannot wrap.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

}  // namespace

shell::WindowIcon app_icon() {
  shell::WindowIcon icon{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4)};
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      const double x = column + 0.5;
      const double y = row + 0.5;
      const double curve = distance_to_curve(x, y);
      // The line is full within 0.6 px of the curve and gone at 1.6 px. The glow is a Gaussian
      // with sigma 2.2 px that peaks at 0.55 on the curve.
      const double line = std::clamp(1.6 - curve, 0.0, 1.0);
      const double glow = 0.55 * std::exp(-(curve * curve) / (2 * 2.2 * 2.2));
      // The dot, centred at (16, 12), uses the same 1.6 px ramp as the line.
      const double dot = std::clamp(1.6 - std::hypot(x - 16.0, y - 12.0), 0.0, 1.0);
      const double light = std::max({line, dot});
      const double violet = std::min(1.0, glow + line);
      Colour c{kBackground.r + (kViolet.r - kBackground.r) * violet,
               kBackground.g + (kViolet.g - kBackground.g) * violet,
               kBackground.b + (kViolet.b - kBackground.b) * violet};
      // The curve's and the dot's core is nearly white.
      c = {c.r + (1.0 - c.r) * light * 0.6, c.g + (1.0 - c.g) * light * 0.6,
           c.b + (1.0 - c.b) * light * 0.6};
      std::uint8_t* pixel = &icon.rgba[static_cast<std::size_t>(row * kSize + column) * 4];
      pixel[0] = channel(c.r);
      pixel[1] = channel(c.g);
      pixel[2] = channel(c.b);
      // Alpha is the square's coverage alone, so the corners are transparent whatever their
      // colour.
      pixel[3] = channel(square_coverage(x, y));
    }
  }
  return icon;
}

}  // namespace glidemark::app
