/*
 * Matches a drawing against point-list templates by preparing each shape the same way and
 * searching turns for the least mean point distance. Preparing resamples to 64 evenly spaced
 * points, turns the shape so the line from its first point to its centroid points along +x,
 * stretches it to a 250-unit square and moves its centroid to the origin. TextbookRecognizer
 * prepares its templates once in its constructor, while recognize_unprepared prepares them again
 * on every call. Both hand the prepared list to best_of, which prepares only the drawing and
 * searches turns within ±45° to a 2° width.
 */
#include "textbook_recognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace glidemark::bench {
namespace {

constexpr std::size_t kPoints = 64;
constexpr double kSquare = 250.0;
constexpr double kRange = 45.0 * std::numbers::pi / 180.0;
constexpr double kPrecision = 2.0 * std::numbers::pi / 180.0;
// About 0.618; each search step keeps this share of the interval.
const double kPhi = 0.5 * (-1.0 + std::sqrt(5.0));
// About 176.8 for the 250 square: a mean distance that maps to a score of 0.
const double kHalfDiagonal = 0.5 * std::sqrt(kSquare * kSquare + kSquare * kSquare);

double distance(Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

double path_length(const PointList& points) {
  double d = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) d += distance(points[i - 1], points[i]);
  return d;
}

Point centroid(const PointList& points) {
  Point c;
  for (const Point& p : points) {
    c.x += p.x;
    c.y += p.y;
  }
  c.x /= static_cast<double>(points.size());
  c.y /= static_cast<double>(points.size());
  return c;
}

// The paper's resampling, with the point it inserts into the path held aside instead: the walk
// goes on from it exactly as from an inserted point, without moving the rest of the path.
PointList resample(const PointList& points) {
  // 64 points leave 63 gaps, so a path of length 126 gives steps of 2.
  const double interval = path_length(points) / (kPoints - 1);
  double walked = 0.0;
  PointList out;
  out.reserve(kPoints);
  out.push_back(points.front());
  Point previous = points.front();
  for (std::size_t i = 1; i < points.size();) {
    const Point next = points[i];
    const double d = distance(previous, next);
    // Once the remaining step fits inside this segment, q is placed at exactly that distance along
    // it and i is left unchanged.
    if (walked + d >= interval) {
      const Point q{previous.x + ((interval - walked) / d) * (next.x - previous.x),
                    previous.y + ((interval - walked) / d) * (next.y - previous.y)};
      out.push_back(q);
      previous = q;  // the next step starts at q and goes to the same point again
      walked = 0.0;
    } else {
      walked += d;
      previous = next;
      ++i;
    }
  }
  // Rounding can end the walk one step short; the last input point then brings the list to 64.
  if (out.size() == kPoints - 1) out.push_back(points.back());
  return out;
}

// The preparing steps work on the resampled points in place.
void rotate_by(PointList& points, double theta) {
  const Point c = centroid(points);
  const double cos_t = std::cos(theta);
  const double sin_t = std::sin(theta);
  for (Point& p : points) {
    p = {(p.x - c.x) * cos_t - (p.y - c.y) * sin_t + c.x,
         (p.x - c.x) * sin_t + (p.y - c.y) * cos_t + c.y};
  }
}

void scale_to_square(PointList& points) {
  double min_x = std::numeric_limits<double>::infinity(), max_x = -min_x;
  double min_y = min_x, max_y = -min_x;
  for (const Point& p : points) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  for (Point& p : points) {
    // Each axis is stretched on its own, so the shape's proportions are not kept, and nothing is
    // shifted here; translate_to_origin does that next.
    p = {p.x * (kSquare / (max_x - min_x)), p.y * (kSquare / (max_y - min_y))};
  }
}

void translate_to_origin(PointList& points) {
  const Point c = centroid(points);
  for (Point& p : points) p = {p.x - c.x, p.y - c.y};
}

// The mean distance between the drawing turned by theta about its centroid `c` and the
// template: each point is turned as it is compared, so the search allocates nothing.
double distance_at_angle(const PointList& points, Point c, const PointList& t, double theta) {
  const double cos_t = std::cos(theta);
  const double sin_t = std::sin(theta);
  // Prepared lists normally both hold 64 points; the shorter length bounds the loop either way.
  const std::size_t n = std::min(points.size(), t.size());
  double d = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = points[i].x - c.x;
    const double dy = points[i].y - c.y;
    const Point turned{dx * cos_t - dy * sin_t + c.x, dx * sin_t + dy * cos_t + c.y};
    d += distance(turned, t[i]);
  }
  return d / static_cast<double>(n);
}

// The golden-section search over the turn, with the drawing's centroid `c` computed once.
double distance_at_best_angle(const PointList& points, Point c, const PointList& t) {
  double a = -kRange;
  double b = kRange;
  // The probes sit at 38.2% and 61.8% across [a, b]. Each loop drops the worse end and reuses one
  // probe, so only one new distance is computed per loop. Narrowing 90° to 2° takes eight loops:
  // ten distances per template.
  double x1 = kPhi * a + (1.0 - kPhi) * b;
  double f1 = distance_at_angle(points, c, t, x1);
  double x2 = (1.0 - kPhi) * a + kPhi * b;
  double f2 = distance_at_angle(points, c, t, x2);
  while (std::abs(b - a) > kPrecision) {
    if (f1 < f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = kPhi * a + (1.0 - kPhi) * b;
      f1 = distance_at_angle(points, c, t, x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = (1.0 - kPhi) * a + kPhi * b;
      f2 = distance_at_angle(points, c, t, x2);
    }
  }
  return std::min(f1, f2);
}

TextbookMatch best_of(const std::vector<PointList>& prepared_templates, const PointList& drawn) {
  const PointList points = textbook_prepare(drawn);
  const Point c = centroid(points);
  double best = std::numeric_limits<double>::infinity();
  TextbookMatch match;
  for (std::size_t i = 0; i < prepared_templates.size(); ++i) {
    const double d = distance_at_best_angle(points, c, prepared_templates[i]);
    // Strict comparison, so the earliest of tied templates wins.
    if (d < best) {
      best = d;
      match.index = i;
    }
  }
  // A best distance of 17.68 scores 0.9. With no templates, best stays infinite, the score is
  // negative infinity, and the index keeps its default.
  match.score = 1.0 - best / kHalfDiagonal;
  return match;
}

}  // namespace

PointList textbook_prepare(const PointList& points) {
  PointList p = resample(points);
  const Point c = centroid(p);
  // Turning by minus the angle of the vector from the first point to the centroid lays that vector
  // along +x, before any scaling.
  rotate_by(p, -std::atan2(c.y - p[0].y, c.x - p[0].x));
  scale_to_square(p);
  translate_to_origin(p);
  return p;
}

TextbookRecognizer::TextbookRecognizer(const std::vector<PointList>& templates) {
  templates_.reserve(templates.size());
  for (const PointList& t : templates) templates_.push_back(textbook_prepare(t));
}

TextbookMatch TextbookRecognizer::recognize(const PointList& drawn) const {
  return best_of(templates_, drawn);
}

TextbookMatch recognize_unprepared(const std::vector<PointList>& templates,
                                   const PointList& drawn) {
  std::vector<PointList> prepared;
  prepared.reserve(templates.size());
  // Every template is prepared again on each call, which is the cost this path measures.
  for (const PointList& t : templates) prepared.push_back(textbook_prepare(t));
  return best_of(prepared, drawn);
}

}  // namespace glidemark::bench
