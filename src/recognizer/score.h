// The recogniser's decisions: how alike two templates are, which enabled binding a finished
// drawing matches, and which existing binding a new shape is too close to.
//
// Every function here is pure: no state, no locks, no I/O, no exceptions, and nothing reports an
// error (a drawing or shape that yields no template leads to an empty result, a skipped binding
// or no collision). Any thread may call any of them at any time. The store's `find_collision`
// loads the bindings and calls `find_collision_in`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "recognizer/normalize.h"
#include "recognizer/prepared_binding.h"
#include "recognizer/records.h"

namespace glidemark::recognizer {

// The lowest score at which an existing shape counts as a collision.
inline constexpr double kCollisionFloor = 0.65;

// Similarity of a drawn template to a stored one, from 0 (nothing alike) to 1 (the same): a
// weighted mix of the mean point distance (after the best turn of `drawn` within a small
// search window) and the histogram distance. Not a number only for templates built from
// non-finite coordinates.
[[nodiscard]] double score_templates(const NormalizedTemplate& drawn,
                                     const NormalizedTemplate& stored);

// The one-line text shown with a result: a shell command or launch target unchanged, the keys of
// a chord as Linux shows them ("Ctrl+Shift+G", key_labels.h), a built-in's name in words
// (builtin_names.h).
[[nodiscard]] std::string action_summary(const Action& action);

// The score that `binding`'s best match must reach: its threshold raised by 0.02 for each learned
// variant (at most 0.08 in all) and then held between 0 and 0.98.
[[nodiscard]] double effective_threshold(const Binding& binding);

// The best of the enabled `bindings` for a drawing, walking the list in order: a later binding
// whose score is within 0.02 of the current best replaces it only when used more often,
// otherwise only when it scores higher, so the list order matters (callers pass the store's
// newest-first order). A binding without usable templates scores 0 and still competes. The
// result names the best binding even when it did not reach its effective threshold; it is the
// empty `MatchResult` when no enabled binding could be scored.
[[nodiscard]] MatchResult recognize_stroke(const std::vector<Binding>& bindings,
                                           const PointList& drawn);

// The same answer as `recognize_stroke` for bindings whose templates were prepared beforehand.
[[nodiscard]] MatchResult recognize_prepared(const PreparedBindings& bindings,
                                             const PointList& drawn);

// `binding`'s name with the score of `drawn` against the binding's saved shape alone (variants
// and the reordered two-stroke shape play no part); nothing when the saved shape yields no
// template.
[[nodiscard]] std::optional<CollisionMatch> score_binding_shape(const NormalizedTemplate& drawn,
                                                                const Binding& binding);

// The binding, enabled or not, whose saved shape is closest to `drawn` (normalised with
// `rotation_invariant`) with a score of at least 0.65, leaving out the binding whose id equals
// `exclude_id`. Of equal scores the later binding in the list wins. Nothing when the drawing
// yields no template or no shape is that close.
[[nodiscard]] std::optional<CollisionMatch> find_collision_in(
    const std::vector<Binding>& bindings, const PointList& drawn, bool rotation_invariant,
    const std::optional<std::string>& exclude_id);

}  // namespace glidemark::recognizer
