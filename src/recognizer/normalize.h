// Shape normalisation: turns a point list, drawn or stored, into a `NormalizedTemplate`, the
// comparable form of a shape (48 points at equal path distance, free of position and size and,
// when asked, of rotation, plus a coarse histogram of where the path runs).
//
// Every function here is pure: no state, no locks, no I/O, no exceptions. Any thread may call
// any of them at any time. A template lives in fixed-size storage, so building or copying one
// allocates nothing. A binding's templates depend only on its shape, variants, breaks and
// rotation flag, so callers may build them once and keep them (prepared_binding.h).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "recognizer/records.h"

namespace glidemark::recognizer {

inline constexpr std::size_t kTemplatePoints = 48;
inline constexpr std::size_t kHistogramColumns = 4;
inline constexpr std::size_t kHistogramRows = 4;
inline constexpr std::size_t kHistogramCells = kHistogramColumns * kHistogramRows;
// Side of the square box that every template is scaled into.
inline constexpr double kBoxSide = 250.0;

using TemplatePoints = std::array<Point, kTemplatePoints>;

struct NormalizedTemplate {
  // The resampled shape, scaled into the 250 box and then moved so that their mean is (0, 0).
  TemplatePoints points{};
  // Share of the path length in each cell of a 4 by 4 grid over the shape's bounding box, in
  // row-major order (index = row * 4 + column; the row follows y, the column x). The cells sum
  // to 1, or are all 0 when no segment has a measurable length.
  std::array<double, kHistogramCells> histogram{};
  // True when made without rotation; scoring narrows its rotation search when both are.
  bool rotation_sensitive = false;

  friend bool operator==(const NormalizedTemplate&, const NormalizedTemplate&) = default;
};

// The template of `points`. The list is one continuous path: the jump between two strokes is an
// ordinary segment. With `rotation_invariant` the shape is first turned so that its first point
// lies on the positive x axis as seen from its centroid. Absent when the list has fewer than 2
// points or no measurable length. Every value of the template is finite when every coordinate
// is, however large (up to the largest double); a coordinate that is not finite may give values
// that are not.
[[nodiscard]] std::optional<NormalizedTemplate> normalize_stroke(const PointList& points,
                                                                 bool rotation_invariant);

// Every template a drawing is compared with for `binding`, in this order: the saved shape, each
// learned variant (oldest first) and, for a shape of exactly two strokes, the saved shape with
// the second stroke first. Lists that yield no template are left out; the result may be empty.
[[nodiscard]] std::vector<NormalizedTemplate> binding_templates(const Binding& binding);

// The mean x and mean y of `points` (the sums divided by the count). Precondition: not empty.
[[nodiscard]] Point centroid(std::span<const Point> points);

// `p` turned about `center` by the angle whose cosine and sine are given:
// center + (dx cos - dy sin, dx sin + dy cos) with (dx, dy) = p - center.
[[nodiscard]] inline Point turn_about(Point p, Point center, double cos_theta, double sin_theta) {
  const double dx = p.x - center.x;
  const double dy = p.y - center.y;
  return Point{center.x + (dx * cos_theta - dy * sin_theta),
               center.y + (dx * sin_theta + dy * cos_theta)};
}

// `points` each turned by `theta` radians about the centroid of `points` (`turn_about`).
[[nodiscard]] TemplatePoints rotate_points(const TemplatePoints& points, double theta);

}  // namespace glidemark::recognizer
