/*
 * Implements the two writes the capture loop makes after a match, each accounted to the kept
 * bindings so the next load rereads only that binding's row. A counted use is accounted as a
 * use-only change. A variants update reads variants_json and writes it back within one lock hold,
 * accounted as a change to anything.
 */
#include "store/learning.h"

#include <string>
#include <utility>

#include "recognizer/json_forms.h"

namespace glidemark::store {

void record_binding_use(Database& db, std::string_view id, std::int64_t now) {
  (void)run_row_write_locked(
      db, id, RowChange::kUseAndEnabled,
      "UPDATE bindings SET use_count = use_count + 1, last_used_at = ?1 WHERE id = ?2", {now, id});
}

void update_learned_variants(Database& db, std::string_view id, const VariantsChange& change) {
  db.with_kept_bindings([&](sqlite3* connection, KeptBindings& kept) {
    auto stored = query_text(connection, "SELECT variants_json FROM bindings WHERE id = ?1", {id});
    // A failed read or a missing row returns here, before change runs, so nothing is written.
    if (!stored || !*stored) return;
    auto variants =
        recognizer::read_variants(**stored).value_or(std::vector<recognizer::PointList>{});
    auto written = recognizer::write_variants(change(std::move(variants)));
    if (!written) return;
    (void)kept.run_row_write(connection, id, RowChange::kAnything,
                             "UPDATE bindings SET variants_json = ?1 WHERE id = ?2",
                             {std::string_view(*written), id});
  });
}

}  // namespace glidemark::store
