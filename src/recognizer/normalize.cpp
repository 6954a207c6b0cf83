#include "recognizer/normalize.h"

#include <algorithm>
#include <cmath>

namespace glidemark::recognizer {
namespace {

// Below this a path or a segment counts as having no length (2 to the power -52).
constexpr double kMinLength = 2.220446049250313e-16;
// A side shorter than this is treated as this long, so flat shapes can still be scaled.
constexpr double kMinExtent = 1e-9;
// Above this ratio of the longer to the shorter side a shape keeps its aspect when scaled.
constexpr double kAspectLimit = 4.0;

// The largest coordinate a list may hold for every step below to stay finite: a squared
// distance overflows from about 1e154 on, a path length or a centroid sum a little later.
constexpr int kSafeExponent = 500;

double distance(Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

struct Bounds {
  double min_x, max_x, min_y, max_y;
  double width() const { return std::max(max_x - min_x, kMinExtent); }
  double height() const { return std::max(max_y - min_y, kMinExtent); }
};

Bounds bounds_of(const TemplatePoints& points) {
  Bounds b{points[0].x, points[0].x, points[0].y, points[0].y};
  for (const Point& p : points) {
    b.min_x = std::min(b.min_x, p.x);
    b.max_x = std::max(b.max_x, p.x);
    b.min_y = std::min(b.min_y, p.y);
    b.max_y = std::max(b.max_y, p.y);
  }
  return b;
}

// 48 points at equal distances along the path, starting with its first point. One long segment
// can yield several points; a walk that rounding leaves short is padded with the last point.
TemplatePoints resample(const PointList& points, double path_length) {
  const double interval = path_length / static_cast<double>(kTemplatePoints - 1);
  TemplatePoints out;
  std::size_t count = 0;
  out[count++] = points.front();
  Point prev = points.front();
  double walked = 0.0;  // path distance since the last output point
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point q = points[i];
    double d = distance(prev, q);
    if (walked + d >= interval && count < kTemplatePoints) {
      while (true) {
        const double t = (interval - walked) / d;
        const Point r{prev.x + t * (q.x - prev.x), prev.y + t * (q.y - prev.y)};
        out[count++] = r;
        d = distance(r, q);
        if (d < interval || count == kTemplatePoints) break;
        prev = r;
        walked = 0.0;
      }
      walked = d;
    } else {
      walked += d;
    }
    prev = q;
  }
  while (count < kTemplatePoints) out[count++] = points.back();
  return out;
}

// Into the 250 box: a long, thin shape keeps its aspect (longer side 0 to 250, shorter one
// centred); any other is stretched to span 0 to 250 on both axes.
void scale_into_box(TemplatePoints& points) {
  const Bounds b = bounds_of(points);
  const double w = b.width();
  const double h = b.height();
  if (std::max(w, h) / std::min(w, h) > kAspectLimit) {
    const double s = kBoxSide / std::max(w, h);
    const double offset_x = (kBoxSide - w * s) / 2.0;
    const double offset_y = (kBoxSide - h * s) / 2.0;
    for (Point& p : points) {
      p.x = (p.x - b.min_x) * s + offset_x;
      p.y = (p.y - b.min_y) * s + offset_y;
    }
  } else {
    for (Point& p : points) {
      p.x = (p.x - b.min_x) * kBoxSide / w;
      p.y = (p.y - b.min_y) * kBoxSide / h;
    }
  }
}

// The cell for `scaled` = cells * (v - min) / extent, cut toward zero: a negative value (or one
// that is not a number) counts as the first cell and the far edge as the last. The range checks
// come first, so only a value in [0, cells - 1) is converted (which cuts toward zero).
std::size_t cell_of(double scaled, std::size_t cells) {
  if (!(scaled > 0.0)) return 0;
  if (scaled >= static_cast<double>(cells - 1)) return cells - 1;
  return static_cast<std::size_t>(scaled);
}

std::array<double, kHistogramCells> histogram_of(const TemplatePoints& points) {
  constexpr double kColumns = kHistogramColumns;
  constexpr double kRows = kHistogramRows;
  const Bounds b = bounds_of(points);
  const double w = b.width();
  const double h = b.height();
  std::array<double, kHistogramCells> cells{};
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1];
    const Point c = points[i];
    const double len = distance(a, c);
    if (len <= kMinLength) continue;
    const Point m{(a.x + c.x) / 2.0, (a.y + c.y) / 2.0};
    const std::size_t column = cell_of(kColumns * (m.x - b.min_x) / w, kHistogramColumns);
    const std::size_t row = cell_of(kRows * (m.y - b.min_y) / h, kHistogramRows);
    cells[row * kHistogramColumns + column] += len;
  }
  double sum = 0.0;
  for (double v : cells) sum += v;
  if (sum > 0.0) {
    for (double& v : cells) v /= sum;
  }
  return cells;
}

bool is_finite(const NormalizedTemplate& t) {
  for (const Point& p : t.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return std::ranges::all_of(t.histogram, [](double v) { return std::isfinite(v); });
}

// `points` multiplied by the power of two that brings its largest finite coordinate below
// 2^500, when one is larger; otherwise nothing. Multiplying by a power of two is exact, and a
// template does not depend on the size of its shape, so the scaled list gives the template the
// original would give if nothing overflowed.
std::optional<PointList> scaled_into_safe_range(const PointList& points) {
  double largest = 0.0;
  for (const Point& p : points) {
    for (const double v : {p.x, p.y}) {
      if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    }
  }
  if (largest < std::ldexp(1.0, kSafeExponent)) return std::nullopt;
  const int shift = kSafeExponent - 1 - std::ilogb(largest);
  PointList scaled;
  scaled.reserve(points.size());
  for (const Point& p : points) scaled.push_back({std::ldexp(p.x, shift), std::ldexp(p.y, shift)});
  return scaled;
}

// normalize_stroke's steps, for a list whose arithmetic may overflow.
std::optional<NormalizedTemplate> normalize_unchecked(const PointList& points,
                                                      bool rotation_invariant) {
  if (points.size() < 2) return std::nullopt;
  double path_length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) path_length += distance(points[i - 1], points[i]);
  if (path_length <= kMinLength) return std::nullopt;

  NormalizedTemplate result;
  result.points = resample(points, path_length);
  if (rotation_invariant) {
    // Turn to the indicative angle, so the first point lies on the positive x axis as seen
    // from the centroid: drawings of one shape at different angles then line up.
    const Point c = centroid(result.points);
    const double angle = std::atan2(result.points[0].y - c.y, result.points[0].x - c.x);
    result.points = rotate_points(result.points, -angle);
  }
  scale_into_box(result.points);
  result.histogram = histogram_of(result.points);
  const Point c = centroid(result.points);
  for (Point& p : result.points) {
    p.x -= c.x;
    p.y -= c.y;
  }
  result.rotation_sensitive = !rotation_invariant;
  return result;
}

void append_template(std::vector<NormalizedTemplate>& out, const PointList& points,
                     bool rotation_invariant) {
  if (auto t = normalize_stroke(points, rotation_invariant)) out.push_back(*t);
}

}  // namespace

Point centroid(std::span<const Point> points) {
  double sx = 0.0;
  double sy = 0.0;
  for (const Point& p : points) {
    sx += p.x;
    sy += p.y;
  }
  const double n = static_cast<double>(points.size());
  return Point{sx / n, sy / n};
}

TemplatePoints rotate_points(const TemplatePoints& points, double theta) {
  const Point c = centroid(points);
  const double cos_t = std::cos(theta);
  const double sin_t = std::sin(theta);
  TemplatePoints out;
  for (std::size_t i = 0; i < points.size(); ++i) out[i] = turn_about(points[i], c, cos_t, sin_t);
  return out;
}

std::optional<NormalizedTemplate> normalize_stroke(const PointList& points,
                                                   bool rotation_invariant) {
  auto result = normalize_unchecked(points, rotation_invariant);
  // Overflow shows as a value that is not finite, so ordinary lists pay only this check; a
  // list with huge coordinates is then normalised again, scaled down. A list with coordinates
  // that are not finite themselves keeps its template.
  if (result && !is_finite(*result)) {
    if (auto scaled = scaled_into_safe_range(points)) {
      return normalize_unchecked(*scaled, rotation_invariant);
    }
  }
  return result;
}

std::vector<NormalizedTemplate> binding_templates(const Binding& binding) {
  std::vector<NormalizedTemplate> out;
  out.reserve(binding.variants.size() + 2);
  append_template(out, binding.points, binding.rotation_invariant);
  for (const PointList& variant : binding.variants) {
    append_template(out, variant, binding.rotation_invariant);
  }
  // A two-stroke shape may be drawn with its second stroke first.
  if (binding.breaks.size() == 1 && binding.breaks[0] > 0 &&
      binding.breaks[0] < binding.points.size()) {
    const auto split = binding.points.begin() + static_cast<std::ptrdiff_t>(binding.breaks[0]);
    PointList reordered(split, binding.points.end());
    reordered.insert(reordered.end(), binding.points.begin(), split);
    append_template(out, reordered, binding.rotation_invariant);
  }
  return out;
}

}  // namespace glidemark::recognizer
