#include "recognizer/template_batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace glidemark::recognizer {
namespace {

// Half-widths of the rotation search: narrow when neither template was turned to its
// indicative angle, a quarter turn either way otherwise.
constexpr double kNarrowSearch = 0.26;
constexpr double kWideSearch = 0.7853981633974483;
constexpr int kGoldenSteps = 12;
constexpr double kPhi = 0.618033988749895;
constexpr double kOneMinusPhi = 0.381966011250105;
// Half the diagonal of the 250 box: a mean point distance this large scores 0.
constexpr double kPointDistanceScale = 176.7766952966369;
constexpr double kHistogramDistanceScale = 0.65;

// Templates searched side by side.
constexpr std::size_t kLanes = 8;

struct Turn {
  double cos = 1.0;
  double sin = 0.0;
};

Turn turn_by(double theta) { return Turn{std::cos(theta), std::sin(theta)}; }

// Every angle the golden-section search over [-half width, half width] can evaluate, as a
// binary tree of its choices: the first two angles, then node n's children 2n (the step that
// keeps the lower part, taken when f1 < f2) and 2n + 1 (the other step), from node 1 down to
// the twelfth step. The angles come from the very arithmetic of the search.
class TurnTree {
 public:
  explicit TurnTree(double half_width) {
    const double lo = -half_width;
    const double hi = half_width;
    const double x1 = kPhi * lo + kOneMinusPhi * hi;
    const double x2 = kOneMinusPhi * lo + kPhi * hi;
    first_ = turn_by(x1);
    second_ = turn_by(x2);
    fill(1, 0, lo, hi, x1, x2);
  }

  Turn first() const { return first_; }
  Turn second() const { return second_; }
  Turn node(std::size_t n) const { return nodes_[n]; }

 private:
  void fill(std::size_t n, int depth, double lo, double hi, double x1, double x2) {
    if (depth == kGoldenSteps) return;
    {  // f1 < f2: the minimum lies below x2.
      const double next_hi = x2;
      const double next_x2 = x1;
      const double next_x1 = kPhi * lo + kOneMinusPhi * next_hi;
      nodes_[2 * n] = turn_by(next_x1);
      fill(2 * n, depth + 1, lo, next_hi, next_x1, next_x2);
    }
    {  // otherwise: above x1.
      const double next_lo = x1;
      const double next_x1 = x2;
      const double next_x2 = kOneMinusPhi * next_lo + kPhi * hi;
      nodes_[2 * n + 1] = turn_by(next_x2);
      fill(2 * n + 1, depth + 1, next_lo, hi, next_x1, next_x2);
    }
  }

  Turn first_;
  Turn second_;
  std::array<Turn, std::size_t{2} << kGoldenSteps> nodes_;
};

const TurnTree& turn_tree(bool narrow) {
  static const TurnTree* const kNarrow = new TurnTree(kNarrowSearch);
  static const TurnTree* const kWide = new TurnTree(kWideSearch);
  return narrow ? *kNarrow : *kWide;
}

// The drawn template as every evaluation reads it: its points, and their offsets from their
// centroid, about which the turns are made.
struct Drawing {
  explicit Drawing(const NormalizedTemplate& t) : center(centroid(t.points)) {
    for (std::size_t i = 0; i < kTemplatePoints; ++i) {
      x[i] = t.points[i].x;
      y[i] = t.points[i].y;
      dx[i] = x[i] - center.x;
      dy[i] = y[i] - center.y;
    }
  }
  Point center;
  std::array<double, kTemplatePoints> x, y, dx, dy;
};

// Up to kLanes stored templates, point i of lane k at [i][k].
struct Lanes {
  alignas(64) double x[kTemplatePoints][kLanes];
  alignas(64) double y[kTemplatePoints][kLanes];
};

using LaneValues = std::array<double, kLanes>;

// The widest vectors the machine has are picked when the program is loaded. ThreadSanitizer
// cannot run the resolvers that pick them (they run during relocation, before its runtime is
// set up), so its builds keep the plain version.
#if defined(__SANITIZE_THREAD__)
#define GLIDEMARK_VECTOR_CLONES
#else
#define GLIDEMARK_VECTOR_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#endif

// A loop over the lanes that the compiler vectorises but does not unroll (below).
#define GLIDEMARK_LANE_LOOP _Pragma("GCC unroll 1")

// The mean distance of each lane's stored points to the drawing turned by that lane's turn:
// turn_about, the squared distance and its square root, added in index order per lane.
// Compiled for the widest vectors the machine has; no instruction fuses a multiply with an
// add (see CMakeLists.txt), so every lane rounds as the plain scalar code does.
//
// The lane loops of both functions are kept rolled (GLIDEMARK_LANE_LOOP), so that the compiler
// vectorises them across the lanes, as they are laid out, at every optimisation level. Left
// to itself, -O3 unrolls a lane loop completely and then vectorises across the points instead,
// which needs a transpose of every vector and runs 1.7 times slower than -O2.
GLIDEMARK_VECTOR_CLONES void turned_distances(const Drawing& d, const Lanes& s,
                                              const LaneValues& cos_t, const LaneValues& sin_t,
                                              LaneValues& out) {
  alignas(64) double sum[kLanes] = {};
  for (std::size_t i = 0; i < kTemplatePoints; ++i) {
    GLIDEMARK_LANE_LOOP
    for (std::size_t k = 0; k < kLanes; ++k) {
      const double px = d.center.x + (d.dx[i] * cos_t[k] - d.dy[i] * sin_t[k]);
      const double py = d.center.y + (d.dx[i] * sin_t[k] + d.dy[i] * cos_t[k]);
      const double ex = s.x[i][k] - px;
      const double ey = s.y[i][k] - py;
      sum[k] += std::sqrt(ex * ex + ey * ey);
    }
  }
  for (std::size_t k = 0; k < kLanes; ++k) out[k] = sum[k] / static_cast<double>(kTemplatePoints);
}

// The same for the drawing as it is (not turned, not re-centred).
GLIDEMARK_VECTOR_CLONES void unturned_distances(const Drawing& d, const Lanes& s, LaneValues& out) {
  alignas(64) double sum[kLanes] = {};
  for (std::size_t i = 0; i < kTemplatePoints; ++i) {
    GLIDEMARK_LANE_LOOP
    for (std::size_t k = 0; k < kLanes; ++k) {
      const double ex = s.x[i][k] - d.x[i];
      const double ey = s.y[i][k] - d.y[i];
      sum[k] += std::sqrt(ex * ex + ey * ey);
    }
  }
  for (std::size_t k = 0; k < kLanes; ++k) out[k] = sum[k] / static_cast<double>(kTemplatePoints);
}

// The smaller of two distances; a value that is not a number loses to any that is.
double smaller(double current, double candidate) {
  return std::isnan(current) || candidate < current ? candidate : current;
}

double combined_score(double point_distance, const NormalizedTemplate& drawn,
                      const NormalizedTemplate& stored) {
  double histogram_sum = 0.0;
  for (std::size_t k = 0; k < drawn.histogram.size(); ++k) {
    histogram_sum += std::abs(drawn.histogram[k] - stored.histogram[k]);
  }
  const double h = 0.5 * histogram_sum;
  const double point_score = std::clamp(1.0 - point_distance / kPointDistanceScale, 0.0, 1.0);
  const double histogram_score = std::clamp(1.0 - h / kHistogramDistanceScale, 0.0, 1.0);
  return (3.0 * point_score + histogram_score) * 0.25;
}

// Scores up to kLanes templates; lanes past `stored.size()` repeat the last one.
void score_lanes(const NormalizedTemplate& drawn, const Drawing& drawing,
                 std::span<const NormalizedTemplate* const> stored, std::span<double> scores) {
  Lanes lanes;
  const TurnTree* trees[kLanes];
  for (std::size_t k = 0; k < kLanes; ++k) {
    const NormalizedTemplate& t = *stored[std::min(k, stored.size() - 1)];
    for (std::size_t i = 0; i < kTemplatePoints; ++i) {
      lanes.x[i][k] = t.points[i].x;
      lanes.y[i][k] = t.points[i].y;
    }
    trees[k] = &turn_tree(drawn.rotation_sensitive && t.rotation_sensitive);
  }

  LaneValues cos_t, sin_t, f1, f2, value;
  for (std::size_t k = 0; k < kLanes; ++k) {
    cos_t[k] = trees[k]->first().cos;
    sin_t[k] = trees[k]->first().sin;
  }
  turned_distances(drawing, lanes, cos_t, sin_t, f1);
  for (std::size_t k = 0; k < kLanes; ++k) {
    cos_t[k] = trees[k]->second().cos;
    sin_t[k] = trees[k]->second().sin;
  }
  turned_distances(drawing, lanes, cos_t, sin_t, f2);

  // Golden-section search, each lane taking its own steps down its tree.
  std::array<std::size_t, kLanes> node;
  node.fill(1);
  std::array<bool, kLanes> lower;
  for (int step = 0; step < kGoldenSteps; ++step) {
    for (std::size_t k = 0; k < kLanes; ++k) {
      lower[k] = f1[k] < f2[k];
      if (lower[k]) {
        f2[k] = f1[k];
        node[k] = 2 * node[k];
      } else {
        f1[k] = f2[k];
        node[k] = 2 * node[k] + 1;
      }
      const Turn turn = trees[k]->node(node[k]);
      cos_t[k] = turn.cos;
      sin_t[k] = turn.sin;
    }
    turned_distances(drawing, lanes, cos_t, sin_t, value);
    for (std::size_t k = 0; k < kLanes; ++k) (lower[k] ? f1[k] : f2[k]) = value[k];
  }
  unturned_distances(drawing, lanes, value);

  for (std::size_t k = 0; k < stored.size(); ++k) {
    const double d = smaller(smaller(value[k], f1[k]), f2[k]);
    scores[k] = combined_score(d, drawn, *stored[k]);
  }
}

}  // namespace

void score_template_batch(const NormalizedTemplate& drawn,
                          std::span<const NormalizedTemplate* const> stored,
                          std::span<double> scores) {
  const Drawing drawing(drawn);
  for (std::size_t first = 0; first < stored.size(); first += kLanes) {
    const std::size_t count = std::min(kLanes, stored.size() - first);
    score_lanes(drawn, drawing, stored.subspan(first, count), scores.subspan(first, count));
  }
}

}  // namespace glidemark::recognizer
