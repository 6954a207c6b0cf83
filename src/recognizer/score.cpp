/*
 * Picks which binding a finished drawing matches, and which saved shape a new one comes too close
 * to. recognize_stroke builds each enabled binding's templates on every call, while
 * recognize_prepared reuses templates built earlier by prepare_binding; both hand a list of
 * candidates to best_match. best_match normalises the drawing once per rotation mode, scores each
 * mode's templates in one batch, and then walks the list in order, keeping a current best.
 * find_collision_in scores only the saved shape of each binding. Nothing is kept between calls.
 */
#include "recognizer/score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <variant>

#include "recognizer/builtin_names.h"
#include "recognizer/key_labels.h"
#include "recognizer/template_batch.h"

namespace glidemark::recognizer {
namespace {

// Two scores whose difference is strictly under this are a tie, and the larger use_count wins it.
constexpr double kTieWindow = 0.02;
constexpr double kVariantSurcharge = 0.02;
// Reached at four variants: with five, 5 × 0.02 = 0.10 is cut to 0.08.
constexpr double kMaxSurcharge = 0.08;
constexpr double kMaxThreshold = 0.98;

template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};

}  // namespace

// The single pair goes through the batch path, so its score has the same bits as the score that
// pair gets inside any batch.
double score_templates(const NormalizedTemplate& drawn, const NormalizedTemplate& stored) {
  const NormalizedTemplate* const one[] = {&stored};
  double score = 0.0;
  score_template_batch(drawn, one, std::span(&score, 1));
  return score;
}

std::string action_summary(const Action& action) {
  // std::visit needs a lambda for every Action alternative, so adding an alternative without one
  // here fails to compile.
  return std::visit(Overloaded{
                        [](const ShellAction& a) { return a.command; },
                        [](const KeybindAction& a) { return chord_label(a.keys); },
                        [](const LaunchAction& a) { return a.target; },
                        [](const BuiltinAction& a) { return builtin_name(a.function); },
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

namespace {

// One binding of the list and the templates it is compared with.
struct Candidate {
  // Points into the caller's bindings, which must outlive the candidate list.
  const Binding* binding;
  // A view into templates owned elsewhere: the local vectors of recognize_stroke or a prepared
  // binding.
  std::span<const NormalizedTemplate> templates;
};

MatchResult best_match(std::span<const Candidate> candidates, const PointList& drawn) {
  // Either form can be empty, for example for a one-point drawing; bindings that need an empty
  // form are skipped, not scored.
  const std::optional<NormalizedTemplate> invariant = normalize_stroke(drawn, true);
  const std::optional<NormalizedTemplate> sensitive = normalize_stroke(drawn, false);

  // Every template of every binding that takes part, scored in two runs (one per drawn
  // template); scores[j] belongs to the j-th template in list order.
  std::vector<const NormalizedTemplate*> runs[2];
  // For each run, the list position of each of its templates, so that batch results land back in
  // list order.
  std::vector<std::size_t> slots[2];
  std::size_t count = 0;
  for (const Candidate& c : candidates) {
    if (!c.binding->enabled) continue;
    const int run = c.binding->rotation_invariant ? 0 : 1;
    if (!(run == 0 ? invariant : sensitive)) continue;
    for (const NormalizedTemplate& t : c.templates) {
      runs[run].push_back(&t);
      slots[run].push_back(count++);
    }
  }
  std::vector<double> scores(count);
  std::vector<double> run_scores;
  for (int run = 0; run < 2; ++run) {
    if (runs[run].empty()) continue;
    run_scores.resize(runs[run].size());
    // run_scores is reused across runs; resize fits it to this run's template count before the
    // batch writes into it.
    score_template_batch(run == 0 ? *invariant : *sensitive, runs[run], run_scores);
    for (std::size_t j = 0; j < run_scores.size(); ++j) scores[slots[run][j]] = run_scores[j];
  }

  const Binding* best = nullptr;
  double best_score = 0.0;
  std::size_t next = 0;
  for (const Candidate& c : candidates) {
    const Binding& binding = *c.binding;
    // These two skips must match those of the first loop exactly, or next drifts and bindings read
    // each other's scores.
    if (!binding.enabled) continue;
    if (!(binding.rotation_invariant ? invariant : sensitive)) continue;

    // Starting at 0 means a binding with no templates, or with only not-a-number scores, competes
    // with a score of 0.
    double score = 0.0;
    for (std::size_t j = 0; j < c.templates.size(); ++j) {
      // A comparison that is not a number fails this test and is ignored.
      const double s = scores[next++];
      if (s > score) score = s;
    }

    // Close scores are decided by use, against the best so far as the list is walked.
    const bool replaces = best == nullptr || (std::abs(score - best_score) < kTieWindow
                                                  ? binding.use_count > best->use_count
                                                  : score > best_score);
    // Each binding is compared with the current best, not the first: with best 0.700 at use 5, a
    // later 0.715 at use 9 replaces it, and a lower score can win this way.
    if (replaces) {
      best = &binding;
      best_score = score;
    }
  }
  // Reached only when no enabled binding had a drawn form of its own kind.
  if (best == nullptr) return MatchResult{};

  return MatchResult{
      .matched = best_score >= effective_threshold(*best),
      .binding_id = best->id,
      .name = best->name,
      .score = best_score,
      .action_summary = action_summary(best->action),
  };
}

}  // namespace

MatchResult recognize_stroke(const std::vector<Binding>& bindings, const PointList& drawn) {
  std::vector<std::vector<NormalizedTemplate>> templates;
  std::vector<Candidate> candidates;
  // Reserving keeps the outer vector from reallocating while candidates hold spans into its
  // elements.
  templates.reserve(bindings.size());
  candidates.reserve(bindings.size());
  for (const Binding& binding : bindings) {
    // Disabled bindings get an empty list, so no templates are built for them.
    templates.push_back(binding.enabled ? binding_templates(binding)
                                        : std::vector<NormalizedTemplate>{});
    candidates.push_back({&binding, templates.back()});
  }
  return best_match(candidates, drawn);
}

MatchResult recognize_prepared(const PreparedBindings& bindings, const PointList& drawn) {
  std::vector<Candidate> candidates;
  candidates.reserve(bindings.size());
  for (const auto& prepared : bindings) {
    candidates.push_back({&prepared->binding, prepared->templates});
  }
  return best_match(candidates, drawn);
}

PreparedBinding prepare_binding(Binding binding) {
  // The templates are built before binding is moved from.
  std::vector<NormalizedTemplate> templates = binding_templates(binding);
  return PreparedBinding{std::move(binding), std::move(templates)};
}

std::optional<CollisionMatch> score_binding_shape(const NormalizedTemplate& drawn,
                                                  const Binding& binding) {
  // Normalised with the binding's own flag, whereas the drawing was normalised with the caller's
  // flag.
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
    // The ids are compared exactly, case included.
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
