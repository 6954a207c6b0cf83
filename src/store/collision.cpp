/*
 * Loads every stored binding and passes them to the recognizer's collision search; a load failure
 * gives no match and the error is dropped.
 */
#include "store/collision.h"

#include "recognizer/score.h"
#include "store/bindings.h"

namespace glidemark::store {

std::optional<recognizer::CollisionMatch> find_collision(
    Database& db, const recognizer::PointList& drawn, bool rotation_invariant,
    const std::optional<std::string>& exclude_id) {
  auto bindings = load_bindings(db);
  if (!bindings) return std::nullopt;
  return recognizer::find_collision_in(*bindings, drawn, rotation_invariant, exclude_id);
}

}  // namespace glidemark::store
