// The row reader of the load SELECT: one `bindings` row to a `Binding`.
//
// Used under the database lock, on the thread that steps the statement.
#pragma once

#include "recognizer/records.h"
#include "store/statement.h"

namespace glidemark::store {

// The columns of the load SELECT, in the order read_binding_row expects them.
inline constexpr const char* kBindingColumns =
    "id, name, enabled, points_json, action_json, threshold, rotation_invariant, created_at, "
    "updated_at, last_used_at, use_count, variants_json, stroke_breaks_json";

// Builds the Binding of the current row. `id`, `name`, `points_json` and `action_json` must
// be TEXT; `enabled`, `rotation_invariant`, the times and `use_count` INTEGER (a flag is true
// when not 0); `threshold` REAL or INTEGER; `last_used_at` NULL or INTEGER. Any other storage
// class fails, naming the column. JSON that does not read falls back without failing:
// `points_json` to no points, `action_json` to a shell action with an empty command (the text
// kept as it is in `unreadable_action`), and
// `variants_json` and `stroke_breaks_json` (also when NULL or not text) to empty lists.
[[nodiscard]] Result<recognizer::Binding> read_binding_row(const Statement& row);

}  // namespace glidemark::store
