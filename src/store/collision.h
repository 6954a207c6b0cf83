// The collision search against the stored gestures: which existing binding a new shape is
// too close to.
//
// Any thread may call it; it holds the database lock only while it loads the bindings.
#pragma once

#include <optional>
#include <string>

#include "recognizer/records.h"
#include "store/database.h"

namespace glidemark::store {

// The stored binding, enabled or not, whose saved shape scores at least 0.65 against `drawn`
// (normalised with `rotation_invariant`), leaving out the binding `exclude_id`; the highest
// score wins, and of equal scores the older binding. Nothing when no shape is that close, the
// drawing yields no template or the bindings cannot be loaded (the error is dropped).
[[nodiscard]] std::optional<recognizer::CollisionMatch> find_collision(
    Database& db, const recognizer::PointList& drawn, bool rotation_invariant,
    const std::optional<std::string>& exclude_id);

}  // namespace glidemark::store
