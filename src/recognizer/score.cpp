#include "recognizer/score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <experimental/simd>
#include <variant>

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
constexpr double kTieWindow = 0.02;
constexpr double kVariantSurcharge = 0.02;
constexpr double kMaxSurcharge = 0.08;
constexpr double kMaxThreshold = 0.98;

// The mean distance between the i-th point of `drawn`, as `place` puts it, and the i-th point of
// `stored`. This is the hot path of recognition (15 evaluations per comparison), so points are
// placed and distances squared in one pass and the square roots are taken several lanes at a
// time. A square root is correctly rounded in every lane width and the sum runs in index order,
// so the result has the same bits as a plain loop of `std::sqrt`.
template <class Place>
double mean_distance(const TemplatePoints& drawn, const TemplatePoints& stored, Place place) {
  namespace stdx = std::experimental;
  using Lanes = stdx::native_simd<double>;
  static_assert(kTemplatePoints % Lanes::size() == 0);
  alignas(stdx::memory_alignment_v<Lanes>) std::array<double, kTemplatePoints> d;
  for (std::size_t i = 0; i < kTemplatePoints; ++i) {
    const Point p = place(drawn[i]);
    const double dx = stored[i].x - p.x;
    const double dy = stored[i].y - p.y;
    d[i] = dx * dx + dy * dy;
  }
  for (std::size_t i = 0; i < kTemplatePoints; i += Lanes::size()) {
    stdx::sqrt(Lanes(&d[i], stdx::vector_aligned)).copy_to(&d[i], stdx::vector_aligned);
  }
  double sum = 0.0;
  for (double v : d) sum += v;
  return sum / static_cast<double>(kTemplatePoints);
}

// The smaller of two distances; a value that is not a number loses to any that is.
double smaller(double current, double candidate) {
  return std::isnan(current) || candidate < current ? candidate : current;
}

template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};

}  // namespace

double score_templates(const NormalizedTemplate& drawn, const NormalizedTemplate& stored) {
  const double half_width =
      drawn.rotation_sensitive && stored.rotation_sensitive ? kNarrowSearch : kWideSearch;
  // D(theta): the drawing turned by theta about its centroid (the same for every turn, so it
  // is computed once), against the stored points.
  const Point center = centroid(drawn.points);
  const auto turned_distance = [&](double theta) {
    const double cos_t = std::cos(theta);
    const double sin_t = std::sin(theta);
    return mean_distance(drawn.points, stored.points,
                         [&](Point p) { return turn_about(p, center, cos_t, sin_t); });
  };

  // Golden-section search for the turn of the drawing that brings it closest.
  double lo = -half_width;
  double hi = half_width;
  double x1 = kPhi * lo + kOneMinusPhi * hi;
  double f1 = turned_distance(x1);
  double x2 = kOneMinusPhi * lo + kPhi * hi;
  double f2 = turned_distance(x2);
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
  const double unturned = mean_distance(drawn.points, stored.points, [](Point p) { return p; });
  const double d = smaller(smaller(unturned, f1), f2);

  double histogram_sum = 0.0;
  for (std::size_t k = 0; k < drawn.histogram.size(); ++k) {
    histogram_sum += std::abs(drawn.histogram[k] - stored.histogram[k]);
  }
  const double h = 0.5 * histogram_sum;

  const double point_score = std::clamp(1.0 - d / kPointDistanceScale, 0.0, 1.0);
  const double histogram_score = std::clamp(1.0 - h / kHistogramDistanceScale, 0.0, 1.0);
  return (3.0 * point_score + histogram_score) * 0.25;
}

std::string action_summary(const Action& action) {
  return std::visit(Overloaded{
                        [](const ShellAction& a) { return a.command; },
                        [](const KeybindAction& a) {
                          std::string out;
                          for (std::size_t i = 0; i < a.keys.size(); ++i) {
                            if (i > 0) out += " + ";
                            out += a.keys[i];
                          }
                          return out;
                        },
                        [](const LaunchAction& a) { return a.target; },
                        [](const BuiltinAction& a) {
                          std::string out = a.function;
                          std::replace(out.begin(), out.end(), '_', ' ');
                          return out;
                        },
                    },
                    action);
}

double effective_threshold(const Binding& binding) {
  const double surcharge =
      std::min(kVariantSurcharge * static_cast<double>(binding.variants.size()), kMaxSurcharge);
  const double threshold = binding.threshold + surcharge;
  if (threshold < 0.0) return 0.0;
  if (threshold > kMaxThreshold) return kMaxThreshold;
  return threshold;
}

MatchResult recognize_stroke(const std::vector<Binding>& bindings, const PointList& drawn) {
  const std::optional<NormalizedTemplate> invariant = normalize_stroke(drawn, true);
  const std::optional<NormalizedTemplate> sensitive = normalize_stroke(drawn, false);

  const Binding* best = nullptr;
  double best_score = 0.0;
  for (const Binding& binding : bindings) {
    if (!binding.enabled) continue;
    const std::optional<NormalizedTemplate>& drawn_template =
        binding.rotation_invariant ? invariant : sensitive;
    if (!drawn_template) continue;

    double score = 0.0;
    for (const NormalizedTemplate& stored : binding_templates(binding)) {
      // A comparison that is not a number fails this test and is ignored.
      const double s = score_templates(*drawn_template, stored);
      if (s > score) score = s;
    }

    // Close scores are decided by use, against the best so far as the list is walked.
    const bool replaces = best == nullptr || (std::abs(score - best_score) < kTieWindow
                                                  ? binding.use_count > best->use_count
                                                  : score > best_score);
    if (replaces) {
      best = &binding;
      best_score = score;
    }
  }
  if (best == nullptr) return MatchResult{};

  return MatchResult{
      .matched = best_score >= effective_threshold(*best),
      .binding_id = best->id,
      .name = best->name,
      .score = best_score,
      .action_summary = action_summary(best->action),
  };
}

std::optional<CollisionMatch> score_binding_shape(const NormalizedTemplate& drawn,
                                                  const Binding& binding) {
  const std::optional<NormalizedTemplate> saved =
      normalize_stroke(binding.points, binding.rotation_invariant);
  if (!saved) return std::nullopt;
  return CollisionMatch{binding.name, score_templates(drawn, *saved)};
}

std::optional<CollisionMatch> find_collision_in(const std::vector<Binding>& bindings,
                                                const PointList& drawn, bool rotation_invariant,
                                                const std::optional<std::string>& exclude_id) {
  const std::optional<NormalizedTemplate> drawn_template =
      normalize_stroke(drawn, rotation_invariant);
  if (!drawn_template) return std::nullopt;

  std::optional<CollisionMatch> winner;
  for (const Binding& binding : bindings) {
    if (exclude_id && *exclude_id == binding.id) continue;
    std::optional<CollisionMatch> match = score_binding_shape(*drawn_template, binding);
    // Written so that a score that is not a number is left out too.
    if (!match || !(match->score >= kCollisionFloor)) continue;
    // On an equal score the later binding wins: with the newest-first order of the store, the
    // older of two alike gestures is the one reported.
    if (!winner || match->score >= winner->score) winner = std::move(match);
  }
  return winner;
}

}  // namespace glidemark::recognizer
