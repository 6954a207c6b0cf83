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
const double kPhi = 0.5 * (-1.0 + std::sqrt(5.0));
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

PointList resample(PointList points) {
  const double interval = path_length(points) / (kPoints - 1);
  double walked = 0.0;
  PointList out{points.front()};
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double d = distance(points[i - 1], points[i]);
    if (walked + d >= interval) {
      const Point q{points[i - 1].x + ((interval - walked) / d) * (points[i].x - points[i - 1].x),
                    points[i - 1].y + ((interval - walked) / d) * (points[i].y - points[i - 1].y)};
      out.push_back(q);
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(i), q);
      walked = 0.0;
    } else {
      walked += d;
    }
  }
  if (out.size() == kPoints - 1) out.push_back(points.back());
  return out;
}

PointList rotate_by(const PointList& points, double theta) {
  const Point c = centroid(points);
  const double cos_t = std::cos(theta);
  const double sin_t = std::sin(theta);
  PointList out;
  out.reserve(points.size());
  for (const Point& p : points) {
    out.push_back({(p.x - c.x) * cos_t - (p.y - c.y) * sin_t + c.x,
                   (p.x - c.x) * sin_t + (p.y - c.y) * cos_t + c.y});
  }
  return out;
}

PointList scale_to_square(const PointList& points) {
  double min_x = std::numeric_limits<double>::infinity(), max_x = -min_x;
  double min_y = min_x, max_y = -min_x;
  for (const Point& p : points) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  PointList out;
  out.reserve(points.size());
  for (const Point& p : points) {
    out.push_back({p.x * (kSquare / (max_x - min_x)), p.y * (kSquare / (max_y - min_y))});
  }
  return out;
}

PointList translate_to_origin(const PointList& points) {
  const Point c = centroid(points);
  PointList out;
  out.reserve(points.size());
  for (const Point& p : points) out.push_back({p.x - c.x, p.y - c.y});
  return out;
}

double path_distance(const PointList& a, const PointList& b) {
  double d = 0.0;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) d += distance(a[i], b[i]);
  return d / static_cast<double>(n);
}

double distance_at_angle(const PointList& points, const PointList& t, double theta) {
  return path_distance(rotate_by(points, theta), t);
}

double distance_at_best_angle(const PointList& points, const PointList& t) {
  double a = -kRange;
  double b = kRange;
  double x1 = kPhi * a + (1.0 - kPhi) * b;
  double f1 = distance_at_angle(points, t, x1);
  double x2 = (1.0 - kPhi) * a + kPhi * b;
  double f2 = distance_at_angle(points, t, x2);
  while (std::abs(b - a) > kPrecision) {
    if (f1 < f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = kPhi * a + (1.0 - kPhi) * b;
      f1 = distance_at_angle(points, t, x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = (1.0 - kPhi) * a + kPhi * b;
      f2 = distance_at_angle(points, t, x2);
    }
  }
  return std::min(f1, f2);
}

TextbookMatch best_of(const std::vector<PointList>& prepared_templates, const PointList& drawn) {
  const PointList points = textbook_prepare(drawn);
  double best = std::numeric_limits<double>::infinity();
  TextbookMatch match;
  for (std::size_t i = 0; i < prepared_templates.size(); ++i) {
    const double d = distance_at_best_angle(points, prepared_templates[i]);
    if (d < best) {
      best = d;
      match.index = i;
    }
  }
  match.score = 1.0 - best / kHalfDiagonal;
  return match;
}

}  // namespace

PointList textbook_prepare(const PointList& points) {
  PointList p = resample(points);
  const Point c = centroid(p);
  p = rotate_by(p, -std::atan2(c.y - p[0].y, c.x - p[0].x));
  return translate_to_origin(scale_to_square(p));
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
  for (const PointList& t : templates) prepared.push_back(textbook_prepare(t));
  return best_of(prepared, drawn);
}

}  // namespace glidemark::bench
