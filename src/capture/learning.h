// The learning decision: whether a confident match is stored as a learned variant of the
// matched binding, and how the stored variants change when it is. Pure functions; any thread.
//
// A drawing is learned when it matched with a score of at least 0.86 and none of the binding's
// own templates (saved shape, variants, reordered two-stroke shape) scores above 0.97 against
// it: a drawing that close adds nothing new. Recognition has already scored the drawing against
// every one of those templates, and the match's score is the highest of them (a comparison that
// is not a number left out), so the score alone decides: nothing is normalised or scored again.
// The variants keep the newest 4, oldest first.
#pragma once

#include <cstddef>
#include <vector>

#include "recognizer/records.h"

namespace glidemark::capture {

inline constexpr double kLearnFloor = 0.86;
inline constexpr double kLearnCeiling = 0.97;
inline constexpr std::size_t kMaxVariants = 4;

// Whether a drawing that matched its binding with `score` (the `score` of the MatchResult:
// the best of its templates against the drawing) is learned: at least 0.86, and not above
// 0.97.
[[nodiscard]] bool should_learn(double score);

// `stored` with `drawn` appended and the oldest dropped beyond 4.
[[nodiscard]] std::vector<recognizer::PointList> with_learned_variant(
    std::vector<recognizer::PointList> stored, const recognizer::PointList& drawn);

}  // namespace glidemark::capture
