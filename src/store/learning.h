// The statements the capture loop runs after a match: counting the use of the matched binding
// and storing a learned variant of its shape.
//
// Called on the capture thread (any thread may). Neither reports failure: background work
// drops store errors, and the use count or the variants simply stay as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "recognizer/records.h"
#include "store/database.h"

namespace glidemark::store {

// Adds one to the binding's `use_count` and sets its `last_used_at` to `now` (Unix seconds),
// in a lock hold of its own. Errors are dropped.
void record_binding_use(Database& db, std::string_view id, std::int64_t now);

// Gives the binding's stored variants to `change` and stores the list it returns, the read and
// the write in one lock hold so nothing runs between them. Stored text that does not read as a
// list of point lists is handed over as an empty list. When the binding is gone or any step
// fails nothing is written. `change` runs with the database lock held: it must not take locks
// or wait.
using VariantsChange =
    std::function<std::vector<recognizer::PointList>(std::vector<recognizer::PointList>)>;
void update_learned_variants(Database& db, std::string_view id, const VariantsChange& change);

}  // namespace glidemark::store
