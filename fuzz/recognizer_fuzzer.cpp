// Fuzzes normalisation and scoring with arbitrary point lists: any bit pattern as a coordinate
// (NaN, infinities, huge and denormal numbers) and lists of any length, 0 to 2 points included.
//
// Input: one byte of flags (bit 0: the binding is rotation invariant), one byte splitting the
// coordinates between the binding's saved shape and the drawing, one byte for the saved shape's
// break, then 8-byte doubles as x, y pairs.
//
// Properties: a template of finite coordinates has only finite values and a histogram that sums
// to 1; it scores exactly 1 against itself; any two templates score within [0, 1] unless one
// was built from coordinates that are not finite; a drawing equal to a binding's learned variant
// is recognised with the score 1, and a drawing equal to its saved shape collides with it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "fuzz_check.h"
#include "recognizer/normalize.h"
#include "recognizer/score.h"

namespace glidemark::fuzz {
namespace {

using recognizer::NormalizedTemplate;
using recognizer::PointList;

PointList read_points(const std::uint8_t* data, std::size_t count) {
  PointList points(count);
  if (count > 0) std::memcpy(points.data(), data, count * sizeof(recognizer::Point));
  return points;
}

bool all_finite(const PointList& points) {
  for (const auto& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

// The template of `points`, checked; absent when there is none.
std::optional<NormalizedTemplate> checked_template(const PointList& points, bool invariant) {
  auto t = recognizer::normalize_stroke(points, invariant);
  if (!t || !all_finite(points)) return t;
  double sum = 0.0;
  for (const auto& p : t->points) {
    check(std::isfinite(p.x) && std::isfinite(p.y), "finite coordinates give finite points");
  }
  for (const double cell : t->histogram) {
    check(std::isfinite(cell) && cell >= 0.0, "histogram cells are finite and not negative");
    sum += cell;
  }
  check(sum == 0.0 || std::abs(sum - 1.0) < 1e-9, "the histogram sums to 1 or is empty");
  check(recognizer::score_templates(*t, *t) == 1.0, "a template scores 1 against itself");
  return t;
}

}  // namespace
}  // namespace glidemark::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glidemark;
  using fuzz::check;
  if (size < 3) return 0;
  const bool invariant = (data[0] & 1) != 0;
  const std::size_t count = (size - 3) / sizeof(recognizer::Point);
  const std::size_t saved_count = count == 0 ? 0 : data[1] % (count + 1);
  const std::uint64_t saved_break = data[2];
  const std::uint8_t* coordinates = data + 3;
  const recognizer::PointList saved = fuzz::read_points(coordinates, saved_count);
  const recognizer::PointList drawn =
      fuzz::read_points(coordinates + saved_count * sizeof(recognizer::Point), count - saved_count);

  const auto saved_template = fuzz::checked_template(saved, invariant);
  const auto drawn_template = fuzz::checked_template(drawn, invariant);
  (void)fuzz::checked_template(drawn, !invariant);
  if (saved_template && drawn_template) {
    const double score = recognizer::score_templates(*drawn_template, *saved_template);
    const bool finite = fuzz::all_finite(saved) && fuzz::all_finite(drawn);
    check((score >= 0.0 && score <= 1.0) || (!finite && std::isnan(score)),
          "a score lies within [0, 1]");
  }

  const recognizer::Binding binding{
      .id = "b",
      .name = "fuzzed",
      .enabled = true,
      .points = saved,
      .breaks = {saved_break},
      .variants = {drawn},
      .action = recognizer::ShellAction{"true"},
      .threshold = 0.5,
      .rotation_invariant = invariant,
      .created_at = 0,
      .updated_at = 0,
      .last_used_at = std::nullopt,
      .use_count = 0,
      .unreadable_action = std::nullopt,
  };
  const auto result = recognizer::recognize_stroke({binding}, drawn);
  check(result.score >= 0.0 && result.score <= 1.0, "a recognised score lies within [0, 1]");
  if (drawn_template && fuzz::all_finite(drawn)) {
    check(result.matched && result.score == 1.0, "a drawing equal to a learned variant matches");
  }
  const auto collision = recognizer::find_collision_in({binding}, saved, invariant, std::nullopt);
  if (saved_template && fuzz::all_finite(saved)) {
    check(collision.has_value() && collision->score == 1.0,
          "a shape equal to a saved shape collides with it");
  }
  return 0;
}
