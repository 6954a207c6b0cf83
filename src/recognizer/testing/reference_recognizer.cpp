/*
 * Scores one drawn template against one stored template, one at a time. It searches the turn of
 * the drawing that brings its points closest to the stored ones, then mixes that distance with a
 * histogram difference. reference_recognize_stroke applies this to every enabled binding's
 * templates and keeps each binding's best score. It then picks one binding, letting use count
 * settle scores that lie close together, and reports whether that score reaches the binding's
 * threshold.
 */
#include "recognizer/testing/reference_recognizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "recognizer/score.h"

namespace glidemark::recognizer::testing {
namespace {

// These values must equal those in template_batch.cpp, or the two scorers would evaluate different
// angles and their bits would differ.
constexpr double kNarrowSearch = 0.26;
constexpr double kWideSearch = 0.7853981633974483;
constexpr int kGoldenSteps = 12;
constexpr double kPhi = 0.618033988749895;
constexpr double kOneMinusPhi = 0.381966011250105;
// A mean distance of d gives a point score of 1 - d / 176.78, clamped to [0, 1], so a mean
// distance of about 88.39 scores 0.5.
constexpr double kPointDistanceScale = 176.7766952966369;
constexpr double kHistogramDistanceScale = 0.65;
// Scores closer than this count as a tie: for 0.80 against 0.815 the higher use count wins, not
// the higher score.
constexpr double kTieWindow = 0.02;

// `place` moves each drawn point before it is compared; the sum runs in index order, which fixes
// the rounding of the result.
template <class Place>
double mean_distance(const TemplatePoints& drawn, const TemplatePoints& stored, Place place) {
  double sum = 0.0;
  for (std::size_t i = 0; i < kTemplatePoints; ++i) {
    const Point p = place(drawn[i]);
    const double dx = stored[i].x - p.x;
    const double dy = stored[i].y - p.y;
    sum += std::sqrt(dx * dx + dy * dy);
  }
  return sum / static_cast<double>(kTemplatePoints);
}

// A NaN current value is replaced by the candidate, and a NaN candidate never wins, since the
// comparison with it is false.
double smaller(double current, double candidate) {
  return std::isnan(current) || candidate < current ? candidate : current;
}

}  // namespace

double reference_score_templates(const NormalizedTemplate& drawn,
                                 const NormalizedTemplate& stored) {
  // The narrow search applies only when both templates are rotation sensitive; either one
  // invariant widens it to a quarter turn each way.
  const double half_width =
      drawn.rotation_sensitive && stored.rotation_sensitive ? kNarrowSearch : kWideSearch;
  const Point center = centroid(drawn.points);
  const auto turned_distance = [&](double theta) {
    const double cos_t = std::cos(theta);
    const double sin_t = std::sin(theta);
    return mean_distance(drawn.points, stored.points,
                         [&](Point p) { return turn_about(p, center, cos_t, sin_t); });
  };
  // x1 and x2 sit at 0.382 and 0.618 of the interval: for the narrow width, lo = -0.26 and hi =
  // 0.26 give x1 ≈ -0.0614 and x2 ≈ 0.0614.
  double lo = -half_width;
  double hi = half_width;
  double x1 = kPhi * lo + kOneMinusPhi * hi;
  double f1 = turned_distance(x1);
  double x2 = kOneMinusPhi * lo + kPhi * hi;
  double f2 = turned_distance(x2);
  // Each step reuses one of the two values and evaluates one new angle, so 14 turned evaluations
  // in all. Equal values take the else branch and keep the upper part.
  for (int step = 0; step < kGoldenSteps; ++step) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = kPhi * lo + kOneMinusPhi * hi;
      f1 = turned_distance(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = kOneMinusPhi * lo + kPhi * hi;
      f2 = turned_distance(x2);
    }
  }
  // The untouched drawing is compared too, so the result is never worse than the distance with no
  // turn.
  const double unturned = mean_distance(drawn.points, stored.points, [](Point p) { return p; });
  // Only the unturned distance and the last two evaluated values are compared, not every angle the
  // search visited.
  const double d = smaller(smaller(unturned, f1), f2);
  double histogram_sum = 0.0;
  for (std::size_t k = 0; k < drawn.histogram.size(); ++k) {
    histogram_sum += std::abs(drawn.histogram[k] - stored.histogram[k]);
  }
  // h is half the summed absolute histogram difference, and 0.65 or more scores 0. The point score
  // weighs three times as much: point 0.8 and histogram 0.6 give (2.4 + 0.6) / 4 = 0.75.
  const double h = 0.5 * histogram_sum;
  const double point_score = std::clamp(1.0 - d / kPointDistanceScale, 0.0, 1.0);
  const double histogram_score = std::clamp(1.0 - h / kHistogramDistanceScale, 0.0, 1.0);
  return (3.0 * point_score + histogram_score) * 0.25;
}

MatchResult reference_recognize_stroke(const std::vector<Binding>& bindings,
                                       const PointList& drawn) {
  // Both normalisations are made once per call. A binding whose form is absent is skipped rather
  // than scored 0.
  const std::optional<NormalizedTemplate> invariant = normalize_stroke(drawn, true);
  const std::optional<NormalizedTemplate> sensitive = normalize_stroke(drawn, false);
  const Binding* best = nullptr;
  double best_score = 0.0;
  for (const Binding& binding : bindings) {
    if (!binding.enabled) continue;
    const std::optional<NormalizedTemplate>& drawn_template =
        binding.rotation_invariant ? invariant : sensitive;
    if (!drawn_template) continue;
    // Starting at 0 means a binding with no templates, or with no positive score, scores 0.
    double score = 0.0;
    for (const NormalizedTemplate& stored : binding_templates(binding)) {
      const double s = reference_score_templates(*drawn_template, stored);
      if (s > score) score = s;
    }
    // Within the tie window the higher use count replaces the current best, and an equal use count
    // keeps it; outside the window only a strictly higher score replaces it.
    const bool replaces = best == nullptr || (std::abs(score - best_score) < kTieWindow
                                                  ? binding.use_count > best->use_count
                                                  : score > best_score);
    if (replaces) {
      best = &binding;
      best_score = score;
    }
  }
  // With no enabled binding scored, the result is the default MatchResult.
  if (best == nullptr) return MatchResult{};
  return MatchResult{
      .matched = best_score >= effective_threshold(*best),
      .binding_id = best->id,
      .name = best->name,
      .score = best_score,
      .action_summary = action_summary(best->action),
  };
}

}  // namespace glidemark::recognizer::testing
