// The learning decision: whether a confident match is stored as a learned variant of the
// matched binding, and how the stored variants change when it is. Pure functions; any thread.
//
// A drawing is learned when it matched with a score of at least 0.86 and none of the binding's
// own templates (saved shape, variants, reordered two-stroke shape) scores above 0.97 against
// it: a drawing that close adds nothing new. The variants keep the newest 4, oldest first.
#pragma once

#include <cstddef>
#include <vector>

#include "recognizer/prepared_binding.h"
#include "recognizer/records.h"

namespace glidemark::capture {

inline constexpr double kLearnFloor = 0.86;
inline constexpr double kLearnCeiling = 0.97;
inline constexpr std::size_t kMaxVariants = 4;

// Whether `drawn` (the raw points of the drawing) is learned for the binding of `prepared`
// (compared with its prepared templates), matched with `score`. False also when the drawing
// yields no template.
[[nodiscard]] bool should_learn(const recognizer::PreparedBinding& prepared, double score,
                                const recognizer::PointList& drawn);

// `stored` with `drawn` appended and the oldest dropped beyond 4.
[[nodiscard]] std::vector<recognizer::PointList> with_learned_variant(
    std::vector<recognizer::PointList> stored, const recognizer::PointList& drawn);

}  // namespace glidemark::capture
