// Point lists for the recogniser's tests, built from fixed formulas so that a test can say which
// shape it draws. Header-only; pure functions.
#pragma once

#include <cmath>
#include <numbers>

#include "recognizer/records.h"

namespace glidemark::recognizer::testing {

// `points` turned by `theta` radians about `center`.
inline PointList turned(const PointList& points, double theta, Point center) {
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  PointList out;
  for (const Point& p : points) {
    const double dx = p.x - center.x;
    const double dy = p.y - center.y;
    out.push_back({center.x + dx * c - dy * s, center.y + dx * s + dy * c});
  }
  return out;
}

// `count` points from (0, 0) to (1, 0) along y = bulge * sin(pi * x): a flat arc for a small
// bulge, a hump for a large one.
inline PointList arc(double bulge, int count = 32) {
  PointList out;
  for (int i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / (count - 1);
    out.push_back({u, bulge * std::sin(std::numbers::pi * u)});
  }
  return out;
}

// An irregular open shape (a hook with a tail) inside the unit square, touching all four sides.
inline PointList hook() {
  return {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.3, 0.6}, {0.55, 0.35}, {0.0, 0.8}};
}

// A closed triangle, ending where it starts.
inline const PointList kTriangle = {{0.2, 0.1}, {0.9, 0.1}, {0.55, 0.8}, {0.2, 0.1}};

// A two-stroke shape (a bar, then a tick; the tick starts at index 2) and the same points with
// the tick drawn first.
inline const PointList kTwoStrokes = {{0.1, 0.2}, {0.9, 0.2}, {0.5, 0.5}, {0.5, 0.9}};
inline const PointList kTickFirst = {{0.5, 0.5}, {0.5, 0.9}, {0.1, 0.2}, {0.9, 0.2}};

}  // namespace glidemark::recognizer::testing
